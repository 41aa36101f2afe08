#include "ui/frmSplash.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bindex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("bindex"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bindex.svg")));
    // The program ends when its main window says so, not when the splash window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    auto *splash = new frmSplash;
    splash->show();
    return app.exec();
}
