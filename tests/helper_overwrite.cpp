// Writes a file in place the way the game saves its settings: truncates it, then writes the new
// contents piece by piece. Prints "writing" once the file has been cut, so that a test can start a
// save of its own against it, and exits when the contents are complete. With "pause", it stops
// after the first half until a line comes on its input, as a writer held up by a busy machine.
//   helper_overwrite <file> <file with the new contents> [pause]

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    bool pause = argc == 4 && QByteArray(argv[3]) == "pause";
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = source.readAll();
    // The file is the test's: never made here. Unbuffered, so that each piece is one write of the
    // system, as the game's are.
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(
            QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return 1;
    if (!pause) {
        std::puts("writing");
        std::fflush(stdout);
    }
    // A line or so at a time, as a program writing through a small buffer does, about one piece
    // each 100 µs. Windows sleeps a millisecond or more at a time: there the pieces that came due
    // meanwhile follow at once, and the whole takes as long as elsewhere.
    constexpr qsizetype piece = 512;
    constexpr qint64 pieceNanoseconds = 100'000;
    QElapsedTimer clock;
    clock.start();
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
        if (file.write(bytes.constData() + at, n) != n)
            return 1;
        const qint64 ahead = (at / piece + 1) * pieceNanoseconds - clock.nsecsElapsed();
        if (ahead > 0)
            QThread::usleep(ahead / 1000);
    }
    file.close();
    return file.error() == QFileDevice::NoError ? 0 : 1;
}
