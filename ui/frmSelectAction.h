#pragma once

#include "core/BindingLine.h"
#include "platform/ListCombo.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bindex {
class FormEvents;
}

// The key-binds editor. The main window opens it modal; to open it on a key it first sets the key:
//     auto *editor = new frmSelectAction(owner);
//     editor->cboKey->setText(keyName);
//     editor->exec();
// Choosing a key (that preset included) loads the key's stored binding into the fields; the
// activation checks afresh that user.ini can be found, closes the window silently when it cannot,
// and loads again. OK writes the composed line into user.ini and closes the window; Clear and
// Cancel write nothing. No button is the default: Enter presses only a button that has the focus.
class frmSelectAction : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelectAction(QWidget *parent = nullptr);

    bindex::ListCombo *cboKey;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Activate();
    void cboKey_Click();
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdCancel_Click();

    void LoadKeyBinds();
    bindex::EditorFields Fields() const;

    bindex::ListCombo *cboActions;
    bindex::ListCombo *cboActions2;
    bindex::ListCombo *cboHand;
    bindex::ListCombo *cboSquad;
    bindex::ListCombo *cboVoice;
    bindex::ListCombo *cboVoice2;
    QCheckBox *chkRadio;
    bindex::ListCombo *cboText;
    QPlainTextEdit *txtText;
    QPushButton *cmdOK;
    QPushButton *cmdClear;
    QPushButton *cmdCancel;
    std::array<QLabel *, 7> lblAction {};

    bindex::FormEvents *events;
    bool activated = false;
};
