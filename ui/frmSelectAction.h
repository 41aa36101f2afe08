#pragma once

#include "platform/ListCombo.h"

#include <QDialog>

// The key-binds editor. The main window opens it modal; to open it on a key it first sets the key:
//     auto *editor = new frmSelectAction(owner);
//     editor->cboKey->setText(keyName);
//     editor->exec();
class frmSelectAction : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelectAction(QWidget *parent = nullptr);

    bindex::ListCombo *cboKey;
};
