#include "ui/frmSplash.h"

#include "ui/frmMain.h"

#include <QTimer>

frmSplash::frmSplash(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(3000, this, [this] {
        close();
        (new frmMain)->show();
    });
}
