#pragma once
// The application object of the tool. An exception that escapes the handling
// of one event would end the program and take the user's unsaved table with
// it; here it ends only that event. What happened is logged, and the fault
// handler (the main window) is told once the failing event is over, so that
// it can keep the user's work.
#include <QApplication>
#include <functional>

class GuardedApplication : public QApplication {
public:
    using FaultHandler = std::function<void(const QString& what)>;

    GuardedApplication(int& argc, char** argv);

    // Called from the event loop after a fault, never inside the failing
    // event; faults while it runs are logged only.
    void SetFaultHandler(FaultHandler handler) { handler_ = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Fault(const QString& what);

    FaultHandler handler_;
    bool handling_ = false;
};
