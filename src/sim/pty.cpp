#include "pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace qmx5::sim {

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
        tcsetattr(slaveKeeper_, TCSANOW, &tio);
    }
}

Pty::~Pty()
{
    Drop();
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
