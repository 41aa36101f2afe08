#pragma once
// The directory list: the chain of directories from the root down to the open one, each shown
// open and indented one step further, then the open directory's subdirectories, sorted by name.
// Hidden directories are listed too: on Linux the game keeps user.ini below a hidden directory of
// the home directory. A double-click or Enter opens the chosen entry; typing a name's first
// letters chooses it. Every row shows its folder picture at one size, no taller than the text.

#include <QListWidget>
#include <QString>

namespace bindex {

class DirectoryList : public QListWidget
{
    Q_OBJECT
public:
    // Opens the current directory of the process.
    explicit DirectoryList(QWidget *parent = nullptr);

    // The open directory in native form, ending in a separator only at a root.
    QString path() const { return m_openPath; }

    // Opens `directory`. A path that is no readable directory changes nothing and gives false.
    bool setPath(const QString &directory);

    // Moves to the current directory of the drive with root `root`: the process's current
    // directory when it lies on that drive, else the drive's root. A drive that is not there, not
    // ready or cannot be read changes nothing and gives false.
    bool setDrive(const QString &root);

    // Reads the open directory again.
    void refresh();

    // The directory an entry stands for.
    static QString entryPath(const QListWidgetItem *item);

signals:
    // The open directory changed.
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitIconsToFont();
    void openEntry(QListWidgetItem *item);
    void fill();

    QString m_openPath;
};

} // namespace bindex
