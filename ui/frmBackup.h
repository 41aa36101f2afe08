#pragma once
// The backup dialog: copies the located user.ini, byte for byte, to a file the user names (the
// name followed by ".bindex") in a drive and directory the user picks. Modal; user.ini itself is
// only read.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bindex {
class DirectoryList;
class DriveList;
} // namespace bindex

class frmBackup : public QDialog
{
    Q_OBJECT
public:
    explicit frmBackup(QWidget *parent = nullptr);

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
