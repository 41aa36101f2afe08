#include "ui/frmSelectAction.h"

frmSelectAction::frmSelectAction(QWidget *parent) : QDialog(parent), cboKey(new bindex::ListCombo(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSelectAction"));
    cboKey->setObjectName(QStringLiteral("cboKey"));
}
