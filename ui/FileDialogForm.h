#pragma once
// What the file dialogs share: the same frame, controls, places and tab order, the drive change,
// the key filter of the name field, Cancel, and the keys that no button answers. The locate and
// backup dialogs add only their notice text and what their OK does; the restore dialog leaves the
// name field out and puts a list of its own in its place.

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
    // nullptr in a dialog without the name field.
    QLineEdit *txtFileName = nullptr;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    void drv1_Change();
    void txtFileName_KeyPress(int &keyAscii);
    virtual void cmdOK_Click() = 0;
    void cmdCancel_Click();

    // Moves the directory list to `directory` and the drive list, without a Change, to its drive;
    // false, with both lists where they were, for a path that is no readable directory.
    bool openDirectory(const QString &directory);

protected:
    enum class NameField { Shown, LeftOut };

    // Caption, grey background, fixed single border without minimise or maximise button, a fixed
    // size, centred on the screen; the drive list has the focus. Without the name field
    // Label3 stays, with no field to name, and the dialog is `extraHeight` twips taller, the
    // buttons lower by as much, to make room for what the dialog puts there.
    FileDialogForm(QWidget *parent, const QString &objectName, const QString &caption, const QString &notice,
        NameField nameField = NameField::Shown, int extraHeight = 0);

    // Enter and Escape that reach the dialog itself press no button and close nothing; Enter on a
    // focused button presses that button.
    void keyPressEvent(QKeyEvent *event) override;

    // Makes the dialog `pixels` wider: the notice, the lists and the name field grow with it, the
    // buttons keep their places at its right edge. What a dialog adds of its own it widens itself.
    void widen(int pixels);
};

} // namespace bindex
