// The serial port's word on a port it may not open. The tests run as root,
// whom no permission stops, so a refusal cannot be provoked here: the
// mapping from the port's error is tested directly, on device files given
// to the group of serial devices or to root's.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "link/port_access.h"
#include "app/link/qt_serial_port.h"

class SerialPortAccess : public QObject {
    Q_OBJECT

private slots:
    // A device file made unreadable to others, given to `gid` with `mode`.
    static QString DeviceFile(const QTemporaryDir& dir, gid_t gid, mode_t mode)
    {
        const QString device = dir.filePath("ttyACM0");
        QFile file(device);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.close();
        const QByteArray name = QFile::encodeName(device);
        if (chown(name.constData(), static_cast<uid_t>(-1), gid) != 0 || chmod(name.constData(), mode) != 0)
            return {};
        return device;
    }

    void refusedPermissionNamesTheGroupOnlyWhenItOpensTheDevice()
    {
        const group* serial = getgrnam("dialout");
        if (serial == nullptr)
            QSKIP("no dialout group on this system");
        const passwd* me = getpwuid(geteuid());
        QVERIFY(me != nullptr);
        {
            QTemporaryDir dir;
            const QString device = DeviceFile(dir, serial->gr_gid, 0660);
            QVERIFY(!device.isEmpty());
            const auto access = DeviceAccessOf(device);
            QVERIFY(access.has_value());
            QCOMPARE(access->Group, std::string("dialout"));
            QCOMPARE(access->Owner, std::string(me->pw_name));
            QCOMPARE(access->Mode, 0660u);
            const QString text = QString::fromStdString(OpenProblemText(QSerialPort::PermissionError, device));
            QVERIFY2(text.contains("usermod -aG dialout"), qPrintable(text));
        }
        {
            // The group of root: joining it is no advice; say who owns the device.
            QTemporaryDir dir;
            const QString device = DeviceFile(dir, 0, 0600);
            QVERIFY(!device.isEmpty());
            const QString text = QString::fromStdString(OpenProblemText(QSerialPort::PermissionError, device));
            QVERIFY2(!text.contains("usermod"), qPrintable(text));
            QVERIFY2(text.contains(QString("所有者 \"%1\"").arg(me->pw_name)), qPrintable(text));
            QVERIFY2(text.contains("モード 0600 (rw-------)"), qPrintable(text));
        }
    }

    void otherFailuresHaveNothingToAdd()
    {
        for (QSerialPort::SerialPortError error : {QSerialPort::DeviceNotFoundError, QSerialPort::OpenError,
                                                    QSerialPort::ResourceError, QSerialPort::UnknownError})
            QCOMPARE(OpenProblemText(error, "/dev/ttyACM0"), std::string());
        QtSerialPort port;
        QVERIFY(!port.Open("/nonexistent/ttyACM0", qmx5::LineSettings{}));
        QCOMPARE(port.OpenProblem(), std::string());
        QVERIFY(!DeviceAccessOf("/nonexistent/ttyACM0").has_value());
    }
};

QTEST_MAIN(SerialPortAccess)
#include "serial_port_access.moc"
