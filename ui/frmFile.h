#pragma once
// The locate dialog: the user picks the drive and directory that hold user.ini, and OK records its
// full path in the settings file; Game folder moves the lists to where the game usually is. Nothing else
// writes the settings file; the main window reads it again when it is active once more.

#include "ui/FileDialogForm.h"

// Modeless, and there is at most one: ShowModeless brings an open one to the front, or opens a
// new one owned by `owner`.
class frmFile : public bindex::FileDialogForm
{
    Q_OBJECT
public:
    explicit frmFile(QWidget *parent = nullptr);

    static frmFile *ShowModeless(QWidget *owner);

    // Moves both lists to the first of the game's usual folders that exists; when none does, says
    // where it looked.
    void cmdGameFolder_Click();
    void cmdOK_Click() override;

    QPushButton *cmdGameFolder;
};
