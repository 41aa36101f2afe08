#include "ui/frmFile.h"

#include <QPointer>

namespace {
QPointer<frmFile> openDialog;
}

frmFile::frmFile(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFile"));
}

frmFile *frmFile::ShowModeless(QWidget *owner)
{
    if (!openDialog)
        openDialog = new frmFile(owner);
    openDialog->show();
    openDialog->raise();
    openDialog->activateWindow();
    return openDialog;
}
