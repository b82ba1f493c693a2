#pragma once
// qmx5::Port over QSerialPort.
#include <QObject>
#include <QSerialPort>

#include "link/port.h"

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

    QSerialPort& serial() { return port_; }

signals:
    // Bytes arrived or a line error was seen: the receive path should poll.
    void pollNeeded();

private:
    QSerialPort port_;
    bool lineError_ = false;
    bool closing_ = false;
};

// "ttyACM0" and "/dev/ttyACM0" both name a device; "COM3" on Windows.
QString DevicePathFor(const std::string& portName);
