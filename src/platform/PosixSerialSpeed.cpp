/*
 * Sets and reads a terminal's speed as a plain number instead of a speed constant.
 */
#include "platform/PosixSerialSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace rigwell {

bool setCustomSerialSpeed(int fd, std::uint32_t rate)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    // BOTHER, in the output and the input speed field, makes the kernel take the numeric rates set
    // below.
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = rate;
    t.c_ospeed = rate;
    if (ioctl(fd, TCSETS2, &t) != 0)
        return false;
    return customSerialSpeed(fd) == rate;
}

std::uint32_t customSerialSpeed(int fd)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return 0;
    return t.c_ospeed;
}

}  // namespace rigwell
