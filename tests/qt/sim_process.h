#pragma once
// Starts qmx5-sim and reads the path of its pseudo-terminal.
#include <QProcess>
#include <QStringList>
#include <QTest>

class SimProcess {
public:
    explicit SimProcess(const QStringList& args = {})
    {
        process.setProgram(QString(QMX5_BIN_DIR) + "/qmx5-sim");
        process.setArguments(args);
        process.start();
        if (process.waitForStarted(5000) && process.waitForReadyRead(5000))
            path = QString::fromUtf8(process.readLine()).trimmed();
    }
    ~SimProcess()
    {
        process.closeWriteChannel();
        process.kill();
        process.waitForFinished(2000);
    }
    // Everything the simulator printed so far (the lines it received).
    QString Output()
    {
        printed += QString::fromUtf8(process.readAllStandardOutput());
        return printed;
    }
    void Drop() { process.write("drop\n"); }

    QProcess process;
    QString path;
    QString printed;
};
