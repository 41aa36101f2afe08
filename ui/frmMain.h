#pragma once
// The program's long-lived window: the on-screen keyboard coloured from user.ini, the welcome
// text, the status line that says where user.ini is, the colour legend and the menus.
//
// Two states, located and not located, recomputed at every activation. The enabled state of
// mnuFileKeyBinds is what carries the state to the key clicks; nothing else holds it.

#include "core/UserIni.h"

#include <QLatin1String>
#include <QMainWindow>

#include <vector>

class QAction;
class QDialog;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QShowEvent;

namespace bindex {
class ClickLabel;
class FormEvents;
struct KeyLabel;
class StatusLine;
} // namespace bindex

class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    // The program's located user.ini, as the last check left it.
    const bindex::LocatedUserIni &locatedUserIni() const { return m_userIni; }

    // Edits `path` (named on the command line) in this run in place of the stored user.ini,
    // without storing it (LocatedUserIni::openForThisRun); a path that is no user.ini the program
    // can edit is said so in a message, and the stored one stays in use.
    void openUserIni(const QString &path);

    // The key label with this control name ("lblNumpadEnter"), nullptr for an unknown name.
    QLabel *keyLabel(QLatin1String control) const;

    // The located-state update: the user.ini check, then the status line and the File commands.
    void Form_Activate();
    // Makes every key show the bindings of user.ini, from one reading of the file.
    void RefreshKeyboard();
    void Form_Unload();

    // What a click on an on-screen key does: while user.ini is located, the key-binds editor opens
    // modal on `keyName` ("Enter", "NumPad7"), and this window is brought up to date when it has
    // gone; while it is not, nothing happens. Returns when the editor has closed.
    void openKeyBinds(const QString &keyName);

    void lblAA_Click();
    void imgAA_Click();
    void mnuFilePath_Click();
    void mnuFileBackup_Click();
    void mnuFileRestore_Click();
    void mnuFileKeyBinds_Click();
    void mnuFileBindingList_Click();
    void mnuFileRefresh_Click();
    void mnuFileExit_Click();
    void mnuAboutLinks_Click();
    void mnuAbout_Click();

    QLabel *lblMain;
    bindex::ClickLabel *imgAA;
    bindex::ClickLabel *lblAA;
    QLabel *imgWindows[3];
    bindex::StatusLine *lblError;
    QFrame *Shape1;
    QLabel *lblNoAction;
    QLabel *lblColorNothing;
    QLabel *lblAction;
    QLabel *lblColorAction;
    QLabel *lblUnusableKey;
    QLabel *lblColorUnused;

    QMenu *mnuFile;
    QAction *mnuFilePath;
    QAction *mnuFileBackup;
    QAction *mnuFileRestore;
    QAction *mnuFileKeyBinds;
    QAction *mnuFileBindingList;
    QAction *mnuFileRefresh;
    QAction *mnuFileSep;
    QAction *mnuFileExit;
    QMenu *mnuHelp;
    QAction *mnuAboutLinks;
    QAction *mnuAboutSep;
    QAction *mnuAbout;

protected:
    void showEvent(QShowEvent *event) override;
    // Key presses anywhere in this window, whichever of its widgets has the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The constructor's parts: the welcome text and the game's emblem, the keyboard, the status line
    // and the legend, the menus.
    void buildWelcome(QWidget *client);
    void buildKeyboard(QWidget *client);
    void buildLegend(QWidget *client);
    void buildMenus();
    // Enables each menu command by its rule (MenuCommands in frmMain.cpp).
    void enableCommands(bool located, bool restoreAvailable);
    void keyLabel_Click(const bindex::KeyLabel &key);
    // A key pressed while this window is active opens the editor on that key; true when the key
    // was taken.
    bool Form_KeyDown(const QKeyEvent *event);
    // Runs a modal window of ours and brings this window up to date when it has gone.
    void runModal(QDialog *window);

    // The program's one located user.ini, handed to the windows that read or write it.
    bindex::LocatedUserIni m_userIni;
    bindex::FormEvents *m_events;
    // Parallel to bindex::KeyboardMap(): keyLabels[i] shows KeyboardMap()[i].
    std::vector<QLabel *> m_keyLabels;
};
