// Saves `count` entries of its own into a profile, one save each: <prefix>1=1 up to
// <prefix><count>=<count> in [Engine.Input]. With a seed, each value is followed by "-" and a run
// of letters of a random length (at most 200), so that the file grows and shrinks from save to
// save. Exits with 0 when every save succeeded and with 1 at the first that failed, whose reason it
// writes to standard error.
//   helper_ini_write <file> <prefix> <count> [seed]

#include "core/files/FailureReason.h"
#include "core/files/FileLimits.h"
#include "core/files/mINIFile.h"

#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    bindex::IgnoreFileSizeSignal();
    if (argc != 4 && argc != 5)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    std::optional<QRandomGenerator> random;
    if (argc == 5)
        random.emplace(QByteArray(argv[4]).toUInt());
    for (int n = 1; n <= count; ++n) {
        QString value = QString::number(n);
        if (random)
            value += QLatin1Char('-') + QString(random->bounded(201), u'v');
        bindex::FailureReason why;
        if (!bindex::WriteIniValue(QStringLiteral("Engine.Input"), prefix + QString::number(n), value, file,
                bindex::IniFileText::AsFound, &why)) {
            std::fprintf(stderr, "save %d failed: %s\n", n, qPrintable(bindex::FailureText(why)));
            return 1;
        }
    }
    return 0;
}
