#pragma once
// The key-binds editor: the window in which the player chooses a key and composes its binding
// from the lists, and which writes the binding into user.ini on OK. It owns its controls; the
// located user.ini is the main window's, lent to it for as long as it is open.

#include "core/bindings/BindingLine.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bindex {
class FormEvents;
class ListCombo;
class LimitedTextEdit;
class LocatedUserIni;
} // namespace bindex

// The key-binds editor, opened modal by the main window: on a key from an on-screen key, on no key
// from File > Key Binds. Choosing a key (the one it is opened on included) loads the key's stored binding
// into the fields; the activation checks afresh that user.ini can be found, closes the window silently when
// it cannot, and loads again. OK writes the composed line into user.ini and closes the window; Clear and
// Cancel write nothing. No button is the default: Enter presses only a button that has the focus.
//
// Nothing the player wrote is lost behind their back: OK with the fields as the load left them
// writes nothing, and commands of the stored line that the lists cannot show are kept at the end
// of the new line when the player says so.
class frmSelectAction : public QDialog
{
    Q_OBJECT
public:
    // Opened on no key: the key list shows its empty entry. `userIni` is the program's located
    // user.ini, which outlives the window.
    explicit frmSelectAction(bindex::LocatedUserIni &userIni, QWidget *parent = nullptr);
    // Opened on `keyName` (an entry of the key list, "GreySlash" for example): the key is chosen
    // and its stored binding loaded before the window is shown. A name the list does not hold
    // leaves it on the empty entry.
    frmSelectAction(bindex::LocatedUserIni &userIni, const QString &keyName, QWidget *parent);

    // The window's controls, by the names the program gives them; a test drives them as a player
    // would. Other windows hand what the editor needs to its constructor instead.
    bindex::ListCombo *cboKey;
    bindex::ListCombo *cboActions;
    bindex::ListCombo *cboActions2;
    bindex::ListCombo *cboHand;
    bindex::ListCombo *cboSquad;
    bindex::ListCombo *cboVoice;
    bindex::ListCombo *cboVoice2;
    QCheckBox *chkRadio;
    bindex::ListCombo *cboText;
    bindex::LimitedTextEdit *txtText;
    QPushButton *cmdOK;
    QPushButton *cmdClear;
    QPushButton *cmdCancel;
    std::array<QLabel *, 7> lblAction {};

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Activate();
    void cboKey_Click();
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdCancel_Click();

    // The constructor's parts: the lists with their captions, the check box and the text box, the
    // buttons.
    void buildLists();
    void buildTextFields();
    void buildButtons();

    void LoadKeyBinds();
    bindex::EditorFields Fields() const;
    // Before `line` is saved as the binding of `key`: asks what becomes of the commands of the
    // stored line that the lists cannot show, and puts them at the end of `line` when the player
    // keeps them. False when the player goes back to the editor instead.
    bool askAboutKeptSegments(const QString &key, QString &line) const;

    bindex::LocatedUserIni &m_userIni;
    bindex::FormEvents *m_events;
    bool m_activated = false;

    // The last load: the fields as it left them (cboKey included) and the whole stored value.
    std::optional<bindex::EditorFields> m_loadedFields;
    QString m_storedLine;
};
