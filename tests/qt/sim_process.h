#pragma once
// Starts qmx5-sim and reads the path of its pseudo-terminal.
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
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

// A program folder whose settings file points the tool at `port`; the
// program's path in it, for TfrmMain.
inline QString ProgramOnPort(const QTemporaryDir& dir, const QString& port)
{
    QFile ini(dir.filePath("QMX5.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(("[COMPORT]\r\nPortName=" + port + "\r\n").toUtf8());
    return dir.filePath("QMX5");
}
