#pragma once
// Start-up measuring for the start-up benchmark's two programs: once the
// given window has painted for the first time, prints the wall clock
// (CLOCK_REALTIME, nanoseconds), the peak resident memory (KiB) and the
// processor time used so far (microseconds, all threads), then ends the
// process at once, so the caller can take the time from its own start.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

class FirstShown : public QObject {
public:
    explicit FirstShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Reported after the paint event has been handled.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] { Report(); });
        }
        return false;
    }

private:
    static void Report()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec
                                + usage.ru_stime.tv_usec;
        std::printf("%lld %ld %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, usage.ru_maxrss,
                    cpuUs);
        std::fflush(stdout);
        _exit(0);
    }
    bool seen_ = false;
};
