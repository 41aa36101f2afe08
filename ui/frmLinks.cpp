#include "ui/frmLinks.h"

frmLinks::frmLinks(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLinks"));
}
