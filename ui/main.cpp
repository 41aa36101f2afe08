#include "core/FileLimits.h"
#include "core/ReplaceFile.h"
#include "platform/Desktop.h"
#include "ui/frmSplash.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    bindex::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bindex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("bindex"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bindex.svg")));
    // The program ends when its main window says so, not when the splash window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    // Copies kept by saves that a crash cut off sit in the data directory, which the player
    // would never look into.
    for (const bindex::InterruptedSave &save : bindex::TakeInterruptedSaves())
        bindex::MsgBox(bindex::InterruptedSaveMessage(save), bindex::Information, QStringLiteral("Bindex"));

    auto *splash = new frmSplash;
    splash->show();
    return app.exec();
}
