// Saves one entry of a profile over and over, switching between two values, until it is killed.
// Prints "saved" after the first save so that the test knows the saves are under way.
//   helper_ini_save <file> <first value> <second value>

#include "core/files/FileLimits.h"
#include "core/files/mINIFile.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    bindex::IgnoreFileSizeSignal();
    // Copies kept by saves in place go where the program keeps them.
    QCoreApplication::setApplicationName(QStringLiteral("Bindex"));
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString values[] = { QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]) };
    for (unsigned n = 0;; ++n) {
        if (!bindex::WriteIniValue(QStringLiteral("Engine.Input"), QStringLiteral("F"), values[n % 2], file))
            return 1;
        if (n == 0) {
            std::puts("saved");
            std::fflush(stdout);
        }
    }
}
