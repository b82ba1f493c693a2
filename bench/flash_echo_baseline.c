/* The floor for the firmware transfer over a pseudo-terminal: the same byte
 * exchange as the update (wake-up, a 300-byte program, then per block STX,
 * four address bytes and 128 data bytes, each sent against its echo, and the
 * board's 0x06), with nothing but read and write on both ends. A child
 * process plays the board on the master end; the parent sends on the slave
 * end, as the tool does. Prints the seconds the exchange took.
 *
 *   flash_echo_baseline BLOCKS
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static void Put(int fd, unsigned char b)
{
    if (write(fd, &b, 1) != 1)
        exit(3);
}

static unsigned char Get(int fd)
{
    unsigned char b;
    if (read(fd, &b, 1) != 1)
        exit(4);
    return b;
}

/* Sends one byte and waits for its echo. */
static void Exchange(int fd, unsigned char b)
{
    Put(fd, b);
    if (Get(fd) != b)
        exit(5);
}

static void Board(int fd, long blocks)
{
    Get(fd);
    Put(fd, 0x00);
    while (Get(fd) != 0x55)
        ;
    Put(fd, 0xAA);
    unsigned char high = Get(fd);
    Put(fd, high);
    unsigned char low = Get(fd);
    Put(fd, low);
    for (int i = 0; i < (high << 8 | low); ++i)
        Put(fd, Get(fd));
    Put(fd, 0xAA);
    Put(fd, 0x05);
    for (long block = 0; block < blocks; ++block) {
        for (int i = 0; i < 1 + 4 + 128; ++i)
            Put(fd, Get(fd));
        Put(fd, 0x06);
    }
    Get(fd); /* 0x03 */
}

static void Tool(int fd, long blocks)
{
    unsigned char zeros[10] = {0};
    if (write(fd, zeros, sizeof zeros) != (ssize_t)sizeof zeros)
        exit(3);
    while (Get(fd) != 0x00)
        ;
    Put(fd, 0x55);
    while (Get(fd) != 0xAA)
        ;
    Exchange(fd, 300 >> 8);
    Exchange(fd, 300 & 0xFF);
    for (int i = 0; i < 300; ++i)
        Exchange(fd, (unsigned char)(i * 7));
    if (Get(fd) != 0xAA || Get(fd) != 0x05)
        exit(6);
    for (long block = 0; block < blocks; ++block) {
        Exchange(fd, 0x02);
        for (int i = 0; i < 4; ++i)
            Exchange(fd, (unsigned char)(block >> (8 * (3 - i))));
        for (int i = 0; i < 128; ++i)
            Exchange(fd, (unsigned char)(block + i));
        if (Get(fd) != 0x06)
            exit(7);
    }
    Put(fd, 0x03);
}

int main(int argc, char** argv)
{
    const long blocks = argc > 1 ? atol(argv[1]) : 514;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return 1;
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return 1;
    struct termios tio;
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tcsetattr(slave, TCSANOW, &tio);

    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = fork();
    if (child == 0) {
        close(slave);
        Board(master, blocks);
        _exit(0);
    }
    Tool(slave, blocks);
    int status = 0;
    waitpid(child, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 2;
    printf("%.3f\n", (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9);
    return 0;
}
