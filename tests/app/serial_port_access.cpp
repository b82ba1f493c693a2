// The serial port's word on a port it may not open. The tests run as root,
// whom no permission stops, so a refusal cannot be provoked here: the
// mapping from the port's error is tested directly, on a device file made
// unreadable (chmod 000) and given to the group of serial devices.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "link/port_access.h"
#include "link/qt_serial_port.h"

class SerialPortAccess : public QObject {
    Q_OBJECT

private slots:
    void refusedPermissionNamesTheGroupOwningTheDevice()
    {
        QTemporaryDir dir;
        const QString device = dir.filePath("ttyACM0");
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const group* serial = getgrnam("dialout");
        const gid_t gid = serial != nullptr ? serial->gr_gid : 0;
        const std::string name = serial != nullptr ? "dialout" : "root";
        QCOMPARE(chown(QFile::encodeName(device).constData(), static_cast<uid_t>(-1), gid), 0);
        QCOMPARE(chmod(QFile::encodeName(device).constData(), 0), 0);

        QCOMPARE(DeviceGroupName(device), name);
        QCOMPARE(OpenProblemText(QSerialPort::PermissionError, device),
                 qmx5::PermissionDeniedMessage(device.toStdString(), name));
        QVERIFY(QString::fromStdString(OpenProblemText(QSerialPort::PermissionError, device))
                    .contains("usermod -aG " + QString::fromStdString(name)));
    }

    void otherFailuresHaveNothingToAdd()
    {
        for (QSerialPort::SerialPortError error : {QSerialPort::DeviceNotFoundError, QSerialPort::OpenError,
                                                    QSerialPort::ResourceError, QSerialPort::UnknownError})
            QCOMPARE(OpenProblemText(error, "/dev/ttyACM0"), std::string());
        QtSerialPort port;
        QVERIFY(!port.Open("/nonexistent/ttyACM0", qmx5::LineSettings{}));
        QCOMPARE(port.OpenProblem(), std::string());
        QCOMPARE(DeviceGroupName("/nonexistent/ttyACM0"), std::string());
    }
};

QTEST_MAIN(SerialPortAccess)
#include "serial_port_access.moc"
