#include "ui/frmBackup.h"

frmBackup::frmBackup(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBackup"));
}
