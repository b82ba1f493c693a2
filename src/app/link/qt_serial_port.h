#pragma once
// qmx5::Port over QSerialPort.
#include <QObject>
#include <QSerialPort>

#include <optional>

#include "link/port.h"
#include "link/port_access.h"

class QtSerialPort : public QObject, public qmx5::Port {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject* parent = nullptr);

    bool Open(const std::string& name, const qmx5::LineSettings& settings) override;
    void Close() override;
    bool IsOpen() const override;
    bool Reconfigure(const qmx5::LineSettings& settings) override;
    std::size_t Write(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> TakeWaiting() override;
    bool TakeLineError() override;
    std::string OpenProblem() const override { return openProblem_; }

    QSerialPort& serial() { return port_; }

signals:
    // Bytes arrived or a line error was seen: the receive path should poll.
    void pollNeeded();

private:
    QSerialPort port_;
    std::string openProblem_;
    bool lineError_ = false;
    bool closing_ = false;
};

// "ttyACM0" and "/dev/ttyACM0" both name a device; "COM3" on Windows.
QString DevicePathFor(const std::string& portName);

// What to tell the user when opening the device at `path` failed with
// `error`: for a refused permission, what would give access; otherwise empty.
std::string OpenProblemText(QSerialPort::SerialPortError error, const QString& path);

// The owner, group and mode of the device file at `path`; empty when it
// cannot be looked at.
std::optional<qmx5::DeviceAccess> DeviceAccessOf(const QString& path);
