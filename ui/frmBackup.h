#pragma once
// The backup dialog: copies the located user.ini, byte for byte, to a file the user names (the
// name followed by ".bindex") in a drive and directory the user picks. Modal; user.ini itself is
// only read.

#include "ui/FileDialogForm.h"

namespace bindex {
class LocatedUserIni;
}

class frmBackup : public bindex::FileDialogForm
{
    Q_OBJECT
public:
    // `userIni` is the program's located user.ini, which outlives the window.
    explicit frmBackup(const bindex::LocatedUserIni &userIni, QWidget *parent = nullptr);

    void cmdOK_Click() override;

private:
    const bindex::LocatedUserIni &m_userIni;
};
