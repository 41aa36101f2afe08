// Saves `count` entries of its own into a profile, one save each: <prefix>1=1 up to
// <prefix><count>=<count> in [Engine.Input]. Exits with 0 when every save succeeded and with 1 at
// the first that failed.
//   helper_ini_write <file> <prefix> <count>

#include "core/files/FileLimits.h"
#include "core/files/mINIFile.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    bindex::IgnoreFileSizeSignal();
    QCoreApplication::setApplicationName(QStringLiteral("Bindex"));
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    for (int n = 1; n <= count; ++n) {
        if (!bindex::WriteIniValue(
                QStringLiteral("Engine.Input"), prefix + QString::number(n), QString::number(n), file)) {
            std::fprintf(stderr, "save %d failed\n", n);
            return 1;
        }
    }
    return 0;
}
