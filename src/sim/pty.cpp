#include "pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "paced_output.h"

namespace qmx5::sim {

namespace {

constexpr int kDefaultBaud = 115200;

}  // namespace

Pty::Pty()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        Drop();
        return;
    }
    slavePath_ = ptsname(master_);
    slaveKeeper_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    if (slaveKeeper_ >= 0) {
        termios tio{};
        tcgetattr(slaveKeeper_, &tio);
        cfmakeraw(&tio);
        cfsetspeed(&tio, B115200);
        tcsetattr(slaveKeeper_, TCSANOW, &tio);
    }
}

Pty::~Pty()
{
    Drop();
}

int Pty::BaudRate() const
{
    // The master reports the settings of the slave, where the tool made them.
    termios tio{};
    if (master_ < 0 || tcgetattr(master_, &tio) != 0)
        return kDefaultBaud;
    const int baud = BaudOfSpeed(cfgetospeed(&tio));
    return baud > 0 ? baud : kDefaultBaud;
}

void Pty::Drop()
{
    if (master_ >= 0)
        close(master_);
    if (slaveKeeper_ >= 0)
        close(slaveKeeper_);
    master_ = -1;
    slaveKeeper_ = -1;
}

}  // namespace qmx5::sim
