#pragma once
// The backup dialog: copies the located user.ini, byte for byte, to a file the user names (the
// name followed by ".bindex") in a drive and directory the user picks. Modal; user.ini itself is
// only read.

#include "ui/FileDialogForm.h"

class frmBackup : public bindex::FileDialogForm
{
    Q_OBJECT
public:
    explicit frmBackup(QWidget *parent = nullptr);

    void cmdOK_Click() override;
};
