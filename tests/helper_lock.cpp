// Takes the save lock of a file, as a save does, and holds it until a line comes on its input or
// it is killed. Prints "locked" once it holds the lock, "busy" when another holder kept it.
//   helper_lock <file>

#include "core/files/FileLock.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const bindex::FileLock lock(QString::fromLocal8Bit(argv[1]), 0);
    std::puts(lock.isLocked() ? "locked" : "busy");
    std::fflush(stdout);
    if (!lock.isLocked())
        return 1;
    char line[16];
    return std::fgets(line, sizeof line, stdin) ? 0 : 1;
}
