#include "ui/frmRestore.h"

#include "core/UserIni.h"
#include "core/files/FailureReason.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/KeyPress.h"
#include "platform/Twips.h"
#include "ui/GameRunning.h"
#include "ui/WindowLook.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace bindex;

namespace {

// The list and its label take the name field's row and 960 twips more.
constexpr int ListRowsHeight = 960;

} // namespace

frmRestore::frmRestore(const LocatedUserIni &userIni, QWidget *parent)
    : FileDialogForm(parent, QStringLiteral("frmRestore"), QStringLiteral("Restore user.ini"),
        QStringLiteral(
            "Please select the Drive and Directory that hold your backup files, then the backup to "
            "restore."),
        NameField::LeftOut, ListRowsHeight)
    , m_userIni(userIni)
{
    setModal(true);
    Label3->setText(QStringLiteral("Backups:"));
    lstBackups = new QListWidget(this);
    lstBackups->setObjectName(QStringLiteral("lstBackups"));
    lstBackups->setAccessibleName(QStringLiteral("Backups"));
    lstBackups->setGeometry(TwipsRect(1200, 3480, 3135, 1215));
    lstBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    Label3->setBuddy(lstBackups);

    setTabOrder(lstBackups, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, drv1);
    setTabOrder(drv1, dir1);

    // The dialog opens where the last backup went; before the first backup, or when that folder is
    // gone, beside user.ini, where players most often keep their backups.
    const QString backupFolder = userIni.backupFolder();
    if ((backupFolder.isEmpty() || !openDirectory(backupFolder)) && !userIni.path().isEmpty())
        openDirectory(QFileInfo(userIni.path()).absolutePath());
    fillBackups();
    lstBackups->setFocus();

    connect(dir1, &DirectoryList::Change, this, &frmRestore::dir1_Change);
    connect(lstBackups, &QListWidget::itemSelectionChanged, this, &frmRestore::updateOK);
    connect(lstBackups, &QListWidget::itemDoubleClicked, this, &frmRestore::lstBackups_DblClick);
    lstBackups->installEventFilter(this);
}

void frmRestore::dir1_Change()
{
    fillBackups();
}

void frmRestore::fillBackups(const QString &keep)
{
    m_backups = ListBackups(dir1->path());
    lstBackups->clear();
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < m_backups.size(); ++i) {
        lstBackups->addItem(BackupListText(m_backups[i]));
        if (!keep.isEmpty() && m_backups[i].name == keep)
            chosen = i;
    }
    if (chosen < 0)
        chosen = PreselectedBackup(m_backups);
    fitListToBackups();
    if (chosen >= 0) {
        lstBackups->setCurrentRow(int(chosen));
        lstBackups->scrollToItem(lstBackups->currentItem());
    }
    updateOK();
}

void frmRestore::fitListToBackups()
{
    // A safety copy's name alone is about as wide as the list was designed; its date, which tells
    // the copies apart, would hide behind a scroll bar.
    if (lstBackups->count() == 0)
        return;
    const int frame = 2 * lstBackups->frameWidth();
    const bool scrolls = lstBackups->count() * lstBackups->sizeHintForRow(0) > lstBackups->height() - frame;
    const int scrollBar
        = scrolls ? lstBackups->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstBackups) : 0;
    const int room = lstBackups->width() - frame - scrollBar;
    int grow = lstBackups->sizeHintForColumn(0) - room;
    const QScreen *screen = this->screen();
    if (screen) {
        const int decoration = isVisible() ? frameGeometry().width() - width() : 0;
        grow = qMin(grow, screen->availableGeometry().width() - decoration - width());
    }
    if (grow <= 0)
        return;
    widen(grow);
    lstBackups->resize(lstBackups->width() + grow, lstBackups->height());
    if (!isVisible()) {
        CentreOnScreen(this);
        return;
    }
    // Widened in sight, the dialog stays where it stood, half the growth on either side, and on
    // the screen.
    QRect place = frameGeometry().translated(-grow / 2, 0);
    if (screen) {
        const QRect free = screen->availableGeometry();
        place.moveLeft(qBound(free.left(), place.left(), free.right() + 1 - place.width()));
    }
    move(place.topLeft());
}

int frmRestore::chosenRow() const
{
    const QList<QListWidgetItem *> selected = lstBackups->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = lstBackups->row(selected.first());
    return row >= 0 && row < m_backups.size() ? row : -1;
}

void frmRestore::updateOK()
{
    cmdOK->setEnabled(chosenRow() >= 0);
}

void frmRestore::lstBackups_DblClick()
{
    if (cmdOK->isEnabled())
        cmdOK_Click();
}

bool frmRestore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstBackups && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (IsPlainEnterKey(key)) {
            if (cmdOK->isEnabled())
                cmdOK_Click();
            return true;
        }
    }
    return FileDialogForm::eventFilter(watched, event);
}

void frmRestore::cmdOK_Click()
{
    const int row = chosenRow();
    if (row < 0)
        return;
    const BackupFile backup = m_backups[row];
    FailureReason unreadable;
    switch (CheckBackup(backup.path, &unreadable)) {
    case BackupCheck::Profile:
        break;
    case BackupCheck::NotAProfile:
        MsgBox(NotABackupMessage(backup.name), MessageStyle::Critical, ErrorTitle);
        return;
    case BackupCheck::Unreadable:
        MsgBox(WithReason(RestoreFailedMessage(backup.name), unreadable), MessageStyle::Critical, ErrorTitle);
        fillBackups(backup.name);
        return;
    }

    const QString directory = QFileInfo(backup.path).absolutePath();
    const QString safetyName = SafetyCopyName(directory, QDateTime::currentDateTime());
    const bool keepsUserIni = QFileInfo::exists(m_userIni.path());
    const Answer answer = QuestionBox(RestoreQuestion(backup.name, keepsUserIni ? safetyName : QString()),
        QuestionButtons::YesNo, Answer::Yes, ProgramTitle);
    if (answer != Answer::Yes)
        return;
    // Declined, the dialog stays open, as after No to the question above.
    if (!ConfirmUserIniWrite(m_userIni.path(), UserIniChange::Restore))
        return;

    // The safety copy is made whenever there is a user.ini to keep by then, whatever the question
    // could say a moment before.
    FailureReason why;
    if (!RestoreUserIni(backup.path, m_userIni.path(), QDir(directory).filePath(safetyName), &why)) {
        MsgBox(WithReason(RestoreFailedMessage(backup.name), why), MessageStyle::Critical, ErrorTitle);
        // A safety copy that was made stays, and shows.
        fillBackups(backup.name);
        return;
    }
    MsgBox(RestoreDoneMessage(backup.name), MessageStyle::Information, RestoreSuccessfulTitle);
    close();
}
