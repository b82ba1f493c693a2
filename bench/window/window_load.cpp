// The window's cost while captures arrive at the board's pace: the tool's
// main window against qmx5-sim on a pseudo-terminal, learning a capture of
// 512 pulses that never repeat (the judgement runs on every line) and an
// NEC code held down. For each capture it prints the processor time the
// program used between the first and the last received byte, as a share of
// that time, and the longest single event the event loop handled meanwhile.
//
//   qmx5_window_load QMX5_SIM [--wave-window] [ROUNDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>
#include <cstdio>
#include <ctime>

#include "app/link/qt_serial_port.h"
#include "app/shell/main_window.h"
#include "app/table/wave_data_window.h"

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times every event the loop hands out; nested deliveries count with the
// outermost one, as the loop waits for all of them.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_++ > 0) {
            const bool done = QApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        // Taken first: the event may delete its receiver.
        const char* receiverClass = receiver->metaObject()->className();
        const int type = event->type();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ThreadCpuSeconds();
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        const qint64 took = timer.nsecsElapsed();
        Spent& spent = spentBy[{type, receiverClass}];
        ++spent.count;
        spent.ns += took;
        if (took > longestNs) {
            longestNs = took;
            longestCpuNs = static_cast<qint64>((ThreadCpuSeconds() - cpuStart) * 1e9);
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            longestEndS = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
            // Which event it was: the receiver's class and the event's type.
            longestWhat = QString("%1 to %2").arg(type).arg(receiverClass);
        }
        return done;
    }
    struct Spent {
        int count = 0;
        qint64 ns = 0;
    };
    // The time of the outermost events by their type and receiver's class.
    std::map<std::pair<int, const char*>, Spent> spentBy;
    qint64 longestNs = 0;
    // The processor time of that event in this thread: less than its wall
    // time when the machine let other programs run meanwhile.
    qint64 longestCpuNs = 0;
    double longestEndS = 0;  // CLOCK_MONOTONIC at its end, to find it in a profile
    QString longestWhat;

private:
    int depth_ = 0;
};

// 512 pulses of ever-changing widths that never repeat to the end; the
// judgement runs on every line and only the summary closes the capture.
QString NeverRepeating(const QTemporaryDir& dir)
{
    QFile file(dir.filePath("never.txt"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    unsigned state = 12345;
    for (int index = 0; index < 512; ++index) {
        state = state * 1103515245u + 12345u;
        const int width = (state >> 16) & 1 ? 2250 : 1125;
        file.write(QString("[%1],00560,%2\n").arg(index, 3, 10, QChar('0')).arg(width, 6, 10, QChar('0')).toUtf8());
    }
    file.write("Ave.  Freq:38.0kHz\n");
    return file.fileName();
}

struct Capture {
    QString name;
    QString file;
    int lines = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qmx5_window_load QMX5_SIM [--wave-window] [ROUNDS]\n");
        return 2;
    }
    const bool waveWindow = args.contains("--wave-window");
    int rounds = 3;
    for (const QString& arg : args.mid(2))
        rounds = arg.toInt() > 0 ? arg.toInt() : rounds;

    QTemporaryDir dir;
    const QList<Capture> captures{{"512 pulses, never repeating", NeverRepeating(dir), 513},
                                  {"NEC held (74 pulses)", QString(QMX5_SOURCE_DIR) + "/data/transcripts/nec_repeats.txt", 75}};
    QStringList simArgs{"--play-once", "--press-delay", "300"};
    for (int r = 0; r < rounds; ++r)
        for (const Capture& c : captures)
            simArgs << c.file;
    QProcess sim;
    sim.start(args[1], simArgs);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "qmx5_window_load: qmx5-sim did not start\n");
        return 1;
    }
    const QString port = QString::fromUtf8(sim.readLine()).trimmed();
    QFile ini(dir.filePath("QMX5.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(("[COMPORT]\r\nPortName=" + port + "\r\n").toUtf8());
    ini.close();

    TfrmMain window(dir.filePath("QMX5"));
    window.show();
    if (waveWindow)
        window.frmWave()->btnWaveDataClick();
    auto* serial = window.findChild<QtSerialPort*>();
    if (!serial) {
        std::fprintf(stderr, "qmx5_window_load: no serial port in the window\n");
        return 1;
    }
    double firstCpu = 0, lastCpu = 0;
    qint64 firstNs = -1, lastNs = 0;
    QElapsedTimer clock;
    clock.start();
    int wakeUps = 0;  // bytes arrived: the port woke the loop
    QObject::connect(&serial->serial(), &QSerialPort::readyRead, [&] {
        ++wakeUps;
        if (firstNs < 0) {
            wakeUps = 1;
            firstNs = clock.nsecsElapsed();
            firstCpu = CpuSeconds();
            app.longestNs = 0;
            app.spentBy.clear();
        }
    });
    // Checks `done` every 20 ms, so that the waiting itself costs next to nothing.
    const auto waitFor = [&](auto done, int ms) {
        QElapsedTimer waited;
        waited.start();
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (done() || waited.elapsed() >= ms)
                loop.quit();
        });
        tick.start(20);
        if (!done())
            loop.exec();
        return done();
    };
    if (!waitFor([&] { return window.memoRecv->toPlainText().startsWith("Q-MX5 "); }, 5000)) {
        std::fprintf(stderr, "qmx5_window_load: the simulator did not answer\n");
        return 1;
    }
    std::printf("window load at the board's pace (%s, wave data window %s)\n",
                qPrintable(QApplication::platformName()), waveWindow ? "shown" : "hidden");
    const qmx5::LearnTable& table = window.tool().Table();
    double worstShare = 0;
    qint64 worstStall = 0;
    // One click starts the learning; with Cursor Auto the board's "Trans
    // Mode" after each capture moves the tool to the next row and asks for
    // the next capture, as a user learning one button after another.
    int row = 1;
    window.tool().MoveToRow(row);
    firstNs = -1;
    emit window.learnIndicatorClicked();
    for (int r = 0; r < rounds; ++r) {
        for (const Capture& c : captures) {
            const bool learned = waitFor([&] { return !table.Cell(qmx5::ColCarry, row).empty(); }, 20000);
            lastNs = clock.nsecsElapsed();
            lastCpu = CpuSeconds();
            if (!learned || firstNs < 0) {
                std::fprintf(stderr, "qmx5_window_load: capture %s was not learned\n", qPrintable(c.name));
                return 1;
            }
            const double wall = static_cast<double>(lastNs - firstNs) * 1e-9;
            const double share = (lastCpu - firstCpu) / wall;
            std::printf("  %-28s %5.2f s  cpu %6.1f ms  %5.1f%% of a core  %6.1f us/line  %5d wake-ups  longest event %5.2f ms (%.2f ms processor; event %s, ended at %.6f)\n",
                        qPrintable(c.name), wall, (lastCpu - firstCpu) * 1e3, share * 100,
                        (lastCpu - firstCpu) * 1e6 / c.lines, wakeUps, static_cast<double>(app.longestNs) * 1e-6,
                        static_cast<double>(app.longestCpuNs) * 1e-6, qPrintable(app.longestWhat), app.longestEndS);
            // Where the time went: the three largest kinds of event.
            std::vector<std::pair<qint64, QString>> kinds;
            for (const auto& [key, spent] : app.spentBy)
                kinds.push_back({spent.ns, QString("%1 x event %2 to %3").arg(spent.count).arg(key.first).arg(key.second)});
            std::sort(kinds.rbegin(), kinds.rend());
            for (std::size_t i = 0; i < std::min<std::size_t>(3, kinds.size()); ++i)
                std::printf("      %6.1f ms in %s\n", static_cast<double>(kinds[i].first) * 1e-6, qPrintable(kinds[i].second));
            worstShare = std::max(worstShare, share);
            worstStall = std::max(worstStall, app.longestNs);
            firstNs = -1;
            ++row;
        }
    }
    std::printf("worst: %.1f%% of a core, longest event %.2f ms\n", worstShare * 100,
                static_cast<double>(worstStall) * 1e-6);
    sim.kill();
    sim.waitForFinished(2000);
    return 0;
}
