#include "ui/frmFile.h"

frmFile::frmFile(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFile"));
}
