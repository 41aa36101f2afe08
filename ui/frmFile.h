#pragma once
// The locate dialog: the user picks the drive and directory that hold user.ini, and OK records its
// full path in the settings file. Nothing else writes the settings file; the main window reads it
// again when it is active once more.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bindex {
class DirectoryList;
class DriveList;
} // namespace bindex

// Modeless, and there is at most one: ShowModeless brings an open one to the front, or opens a
// new one owned by `owner`.
class frmFile : public QDialog
{
    Q_OBJECT
public:
    explicit frmFile(QWidget *parent = nullptr);

    static frmFile *ShowModeless(QWidget *owner);

    QLabel *lblDirectoryNotice;
    QLabel *Label1;
    bindex::DriveList *drv1;
    QLabel *Label2;
    bindex::DirectoryList *dir1;
    QLabel *Label3;
    QLineEdit *txtFileName;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    void drv1_Change();
    void txtFileName_KeyPress(int &KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
