#include "ui/frmMain.h"

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Bindex v1.0.0"));
}
