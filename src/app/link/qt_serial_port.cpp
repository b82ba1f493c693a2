/*
 * Wraps QSerialPort as the tool's serial line and explains why a device could not be opened.
 * Arrived bytes and line faults both raise pollNeeded; the receiver then fetches them with
 * TakeWaiting and TakeLineError. A fault is kept in lineError_ until it is taken or the port is
 * closed or reopened.
 */
#include "app/link/qt_serial_port.h"

#include <QFileInfo>

#ifndef Q_OS_WIN
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#endif

#include "link/port_access.h"

namespace {

QSerialPort::Parity ToQt(qmx5::Parity parity)
{
    switch (parity) {
    case qmx5::Parity::Odd: return QSerialPort::OddParity;
    case qmx5::Parity::Even: return QSerialPort::EvenParity;
    default: return QSerialPort::NoParity;
    }
}

// Each setter stands before "&& ok", so all of them run even after one has failed, and the result
// is true only if all succeeded. Any data bits value but 8 means 7, and any stop bits value but 1
// means 2.
bool Apply(QSerialPort& port, const qmx5::LineSettings& s)
{
    bool ok = port.setBaudRate(s.baudRate);
    ok = port.setDataBits(s.dataBits == 8 ? QSerialPort::Data8 : QSerialPort::Data7) && ok;
    ok = port.setStopBits(s.stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop) && ok;
    ok = port.setParity(ToQt(s.parity)) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

}  // namespace

// "ttyUSB0" becomes "/dev/ttyUSB0", while a by-id path, which starts with a slash, stays as it is.
QString DevicePathFor(const std::string& portName)
{
    const QString name = QString::fromStdString(portName);
#ifdef Q_OS_WIN
    return name;
#else
    if (name.startsWith('/'))
        return name;
    return "/dev/" + name;
#endif
}

// Gives text only for a refused permission; for other errors it is empty.
std::string OpenProblemText(QSerialPort::SerialPortError error, const QString& path)
{
    if (error != QSerialPort::PermissionError)
        return {};
    return qmx5::PermissionDeniedMessage(path.toStdString(), DeviceAccessOf(path));
}

std::optional<qmx5::DeviceAccess> DeviceAccessOf(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return std::nullopt;
#else
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    qmx5::DeviceAccess access;
    const passwd* user = getpwuid(info.st_uid);
    // An owner without an account entry is shown by number, and the group below likewise.
    access.Owner = user != nullptr ? user->pw_name : std::to_string(info.st_uid);
    const group* owner = getgrgid(info.st_gid);
    access.Group = owner != nullptr ? owner->gr_name : std::to_string(info.st_gid);
    // Drops the file type and keeps the permission bits: 020660 for a character device becomes
    // 0660.
    access.Mode = info.st_mode & 07777;
    return access;
#endif
}

QtSerialPort::QtSerialPort(QObject* parent) : QObject(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::pollNeeded);
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Settings a pseudo-terminal does not support (modem lines) are no
        // fault of the line; only a vanished device or a failed transfer is.
        if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError && error != QSerialPort::WriteError)
            return;
        // Close touches the modem lines, so errors during it are ignored. An error already waiting
        // to be taken is not queued again.
        if (!port_.isOpen() || closing_ || lineError_)
            return;
        lineError_ = true;
        // Reported from the event loop, never from inside a port call.
        QMetaObject::invokeMethod(this, &QtSerialPort::pollNeeded, Qt::QueuedConnection);
    });
}

bool QtSerialPort::Open(const std::string& name, const qmx5::LineSettings& settings)
{
    Close();
    lineError_ = false;
    openProblem_.clear();
    port_.setPortName(DevicePathFor(name));
    // Zero means no limit, so bytes are not held back while the tool is busy.
    port_.setReadBufferSize(0);
    if (!port_.open(QIODevice::ReadWrite)) {
        openProblem_ = OpenProblemText(port_.error(), DevicePathFor(name));
        return false;
    }
    Apply(port_, settings);
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    return true;
}

void QtSerialPort::Close()
{
    if (!port_.isOpen())
        return;
    // Set around the calls below so that the error handler ignores what they raise.
    closing_ = true;
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.close();
    closing_ = false;
    lineError_ = false;
}

bool QtSerialPort::IsOpen() const
{
    return port_.isOpen();
}

bool QtSerialPort::Reconfigure(const qmx5::LineSettings& settings)
{
    return port_.isOpen() && Apply(port_, settings);
}

// The flush sends what the port accepts at once instead of waiting for the event loop. A failed
// write counts as 0 bytes.
std::size_t QtSerialPort::Write(const std::vector<std::uint8_t>& bytes)
{
    const qint64 n = port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    port_.flush();
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::vector<std::uint8_t> QtSerialPort::TakeWaiting()
{
    const QByteArray data = port_.readAll();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

// Reports a fault once: reading it clears the flag, which lets the handler record the next one.
bool QtSerialPort::TakeLineError()
{
    const bool e = lineError_;
    lineError_ = false;
    if (e)
        port_.clearError();
    return e;
}
