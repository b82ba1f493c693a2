#include "posix_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __linux__
#include <linux/serial.h>
#endif

namespace qmx5::ctl {
namespace {

// How long a write may wait for room in a full output queue.
constexpr int kWriteWaitMs = 2000;
// The longest a blocking read waits for a first byte (the terminal's VTIME,
// in tenths of a second).
constexpr int kReadWaitTenths = 1;
constexpr int kReadWaitMs = kReadWaitTenths * 100;

bool SpeedOf(int baudRate, speed_t& speed)
{
    static const struct {
        int rate;
        speed_t speed;
    } kSpeeds[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                   {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const auto& s : kSpeeds) {
        if (s.rate == baudRate) {
            speed = s.speed;
            return true;
        }
    }
    return false;
}

std::string DevicePath(const std::string& name)
{
    return name.find('/') == std::string::npos ? "/dev/" + name : name;
}

}  // namespace

PosixPort::~PosixPort()
{
    Close();
}

bool PosixPort::Fail(const std::string& what)
{
    lastError_ = what + ": " + std::strerror(errno);
    return false;
}

bool PosixPort::Open(const std::string& name, const LineSettings& settings)
{
    Close();
    const std::string path = DevicePath(name);
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return Fail(path);
    // The port is not shared: a second program on it would steal bytes.
    std::string problem;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
        problem = path + ": in use by another program";
    else if (!isatty(fd_))
        problem = path + ": not a terminal";
    else if (!Apply(settings))
        problem = path + ": " + lastError_;
    if (!problem.empty()) {
        lastError_ = problem;
        close(fd_);
        fd_ = -1;
        return false;
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);  // not every terminal has modem lines
    // A second, blocking descriptor of the same line lets a wait take the
    // answer in the same system call; without it waits poll first.
    waitFd_ = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    lineError_ = false;
    hungUp_ = false;
    countsErrors_ = true;
    ErrorCountsGrew();
    return true;
}

void PosixPort::Close()
{
    readAhead_.clear();
    if (waitFd_ >= 0)
        close(waitFd_);
    waitFd_ = -1;
    if (fd_ < 0)
        return;
    close(fd_);
    fd_ = -1;
}

bool PosixPort::Reconfigure(const LineSettings& settings)
{
    return fd_ >= 0 && Apply(settings);
}

bool PosixPort::Apply(const LineSettings& settings)
{
    lastError_.clear();
    speed_t speed = B0;
    if (!SpeedOf(settings.baudRate, speed)) {
        lastError_ = "unsupported speed " + std::to_string(settings.baudRate);
        return false;
    }
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0)
        return Fail("tcgetattr");
    cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | (settings.dataBits == 8 ? CS8 : CS7);
    if (settings.stopBits != 1)
        tio.c_cflag |= CSTOPB;
    if (settings.parity != Parity::None) {
        tio.c_cflag |= PARENB;
        tio.c_iflag |= INPCK;
        if (settings.parity == Parity::Odd)
            tio.c_cflag |= PARODD;
    }
    // A blocking read returns with the first bytes, or with none after VTIME;
    // a non-blocking read of an empty queue says EAGAIN, and 0 bytes mean a
    // hang-up.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = kReadWaitTenths;
    if (cfsetspeed(&tio, speed) != 0)
        return Fail("cfsetspeed");
    if (tcsetattr(fd_, TCSANOW, &tio) != 0)
        return Fail("tcsetattr");
    return true;
}

std::size_t PosixPort::Write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, kWriteWaitMs) <= 0)
                break;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            lineError_ = true;
            hungUp_ = true;
            break;
        }
    }
    return done;
}

std::vector<std::uint8_t> PosixPort::TakeWaiting()
{
    std::vector<std::uint8_t> bytes = std::move(readAhead_);
    readAhead_.clear();
    if (bytes.empty())
        ReadInto(bytes);
    return bytes;
}

void PosixPort::ReadInto(std::vector<std::uint8_t>& bytes)
{
    std::uint8_t buffer[4096];
    while (fd_ >= 0) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
            if (static_cast<std::size_t>(n) < sizeof buffer)
                break;  // the queue is empty; spare the read that would say so
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // End of file or EIO: the other end hung up or the device is gone.
            if (n == 0 || errno != EAGAIN) {
                lineError_ = true;
                hungUp_ = true;
            }
            break;
        }
    }
}

bool PosixPort::TakeLineError()
{
    const bool error = lineError_ || ErrorCountsGrew();
    lineError_ = false;
    return error;
}

// The driver's counters of framing, parity and overrun errors, where it
// keeps them (pseudo-terminals do not).
bool PosixPort::ErrorCountsGrew()
{
#ifdef TIOCGICOUNT
    serial_icounter_struct counts{};
    if (!countsErrors_ || fd_ < 0)
        return false;
    if (ioctl(fd_, TIOCGICOUNT, &counts) != 0) {
        countsErrors_ = false;
        return false;
    }
    const std::uint64_t total = std::uint64_t(counts.frame) + counts.parity + counts.overrun + counts.buf_overrun;
    const bool grew = total != errorCount_;
    errorCount_ = total;
    return grew;
#else
    return false;
#endif
}

void PosixPort::WaitReadable(int timeoutMs)
{
    if (fd_ < 0 || hungUp_ || !readAhead_.empty())
        return;
    // A byte-by-byte exchange waits for every answer: one blocking read both
    // waits and takes it, where a poll and a read would take two calls.
    if (waitFd_ >= 0 && timeoutMs >= kReadWaitMs) {
        std::uint8_t buffer[4096];
        const ssize_t n = read(waitFd_, buffer, sizeof buffer);
        if (n > 0) {
            readAhead_.assign(buffer, buffer + n);
            return;
        }
        if (n < 0 && errno == EINTR)
            return;
        // Nothing within VTIME, or a line that is gone: a glance tells which.
        timeoutMs = 0;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        hungUp_ = true;
}

}  // namespace qmx5::ctl
