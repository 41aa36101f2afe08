#include "ui/frmSelectAction.h"

frmSelectAction::frmSelectAction(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSelectAction"));
}
