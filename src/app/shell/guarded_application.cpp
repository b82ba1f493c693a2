/*
 * Wraps event delivery in a try block and passes what was caught to Fault, which logs at once and
 * defers the handler through a zero timer.
 */
#include "app/shell/guarded_application.h"

#include <QTimer>
#include <QtGlobal>
#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Fault(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Fault("unknown exception");
    }
    return false;
}

void GuardedApplication::Fault(const QString& what)
{
    qCritical("QMX5: an event ended with an exception: %s", qUtf8Printable(what));
    if (!handler_ || handling_)
        return;
    QTimer::singleShot(0, this, [this, what] {
        // Two faults may queue before either call runs; if the first handler opens a nested event
        // loop, the second is dropped here.
        if (handling_)
            return;
        handling_ = true;
        handler_(what);
        handling_ = false;
    });
}
