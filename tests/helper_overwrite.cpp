// Writes a file in place the way the game saves its settings: truncates it, then writes the new
// contents piece by piece. Prints "writing" once the file has been cut, so that a test can start a
// save of its own against it, and exits when the contents are complete. With "pause", it stops
// after the first half until a line comes on its input, as a writer held up by a busy machine.
//   helper_overwrite <file> <file with the new contents> [pause]

#include <QByteArray>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

int main(int argc, char **argv)
{
#ifdef Q_OS_UNIX
    if (argc != 3 && argc != 4)
        return 2;
    bool pause = argc == 4 && QByteArray(argv[3]) == "pause";
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = source.readAll();
    const int fd = ::open(argv[1], O_WRONLY | O_TRUNC);
    if (fd < 0)
        return 1;
    if (!pause) {
        std::puts("writing");
        std::fflush(stdout);
    }
    // A line or so at a time, as a program writing through a small buffer does.
    constexpr qsizetype piece = 512;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        if (pause && at >= bytes.size() / 2) {
            std::puts("writing");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 1;
            pause = false;
        }
        const qsizetype n = std::min(piece, bytes.size() - at);
        if (::write(fd, bytes.constData() + at, size_t(n)) != n)
            return 1;
        ::usleep(50);
    }
    return ::close(fd) == 0 ? 0 : 1;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return 2;
#endif
}
