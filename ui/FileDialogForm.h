#pragma once
// What the locate and backup dialogs share: the same frame, controls, places and tab order, the
// drive change, the key filter of the name field, Cancel, and the keys that no button answers.
// Each dialog adds only its notice text and what its OK does.

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bindex {
class DirectoryList;
class DriveList;

class FileDialogForm : public QDialog
{
    Q_OBJECT
public:
    QLabel *lblDirectoryNotice;
    QLabel *Label1;
    DriveList *drv1;
    QLabel *Label2;
    DirectoryList *dir1;
    QLabel *Label3;
    QLineEdit *txtFileName;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    void drv1_Change();
    void txtFileName_KeyPress(int &KeyAscii);
    virtual void cmdOK_Click() = 0;
    void cmdCancel_Click();

protected:
    // Caption, grey background, fixed single border without minimise or maximise button, the
    // designed size, centred on the screen; the drive list has the focus.
    FileDialogForm(QWidget *parent, const QString &objectName, const QString &caption, const QString &notice);

    // Enter and Escape that reach the dialog itself press no button and close nothing; Enter on a
    // focused button presses that button.
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace bindex
