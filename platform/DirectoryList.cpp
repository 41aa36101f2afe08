#include "platform/DirectoryList.h"

#include "platform/Desktop.h"
#include "platform/KeyPress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

namespace bindex {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPixels = 8;

// Draws each entry indented by its depth in the tree, as the classic list does.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + index.data(DepthRole).toInt() * IndentPixels);
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(DepthRole).toInt() * IndentPixels;
        return size;
    }
};

// Absolute, with "/" inside, no "." or "..", no separator at the end except at a root.
QString Normalized(const QString &directory)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(directory)).absoluteFilePath());
}

bool IsReadableDirectory(const QString &directory)
{
    const QFileInfo info(directory);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// The chain from the root down to `directory`: "/", "/home", "/home/me" (or "C:/", "C:/Games").
QStringList Chain(const QString &directory)
{
    QStringList chain;
    QDir dir(directory);
    chain.prepend(dir.absolutePath());
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());
    return chain;
}

// The style's folder pictures come in whatever sizes it has, the open one often larger than the
// closed one; drawn from one pixmap of exactly `size`, every row gets the same picture size.
QIcon IconOfSize(const QIcon &icon, const QSize &size, qreal ratio)
{
    QPixmap pixmap = icon.pixmap(size, ratio);
    if (pixmap.size() != size * ratio)
        pixmap = pixmap.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

bool SamePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

} // namespace

DirectoryList::DirectoryList(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    fitIconsToFont();
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openEntry);
    if (!setPath(QDir::currentPath()))
        setPath(QDir::rootPath());
}

bool DirectoryList::setPath(const QString &directory)
{
    if (directory.isEmpty())
        return false;
    const QString normalized = Normalized(directory);
    if (!IsReadableDirectory(normalized))
        return false;
    const QString native = QDir::toNativeSeparators(normalized);
    const bool changed = native != m_openPath;
    m_openPath = native;
    fill();
    if (changed)
        emit Change();
    return true;
}

bool DirectoryList::setDrive(const QString &root)
{
    if (root.isEmpty())
        return false;
    const QString drive = Normalized(root);
    const QStorageInfo volume(drive);
    // A path whose own volume is gone is answered by the volume around it; that is not this drive.
    if (!volume.isValid() || !volume.isReady() || !SamePath(Normalized(volume.rootPath()), drive)
        || !IsReadableDirectory(drive))
        return false;
    const QString current = Normalized(QDir::currentPath());
    const QStorageInfo currentVolume(current);
    if (currentVolume.isValid() && SamePath(Normalized(currentVolume.rootPath()), drive) && setPath(current))
        return true;
    return setPath(drive);
}

void DirectoryList::refresh()
{
    if (!setPath(m_openPath))
        fill();
}

QString DirectoryList::entryPath(const QListWidgetItem *item)
{
    return item ? item->data(PathRole).toString() : QString();
}

void DirectoryList::keyPressEvent(QKeyEvent *event)
{
    if (IsPlainEnterKey(event)) {
        openEntry(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::changeEvent(QEvent *event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitIconsToFont();
        if (!m_openPath.isEmpty())
            fill();
    }
}

void DirectoryList::fitIconsToFont()
{
    // No taller than a line of text, so that the font alone decides how high a row is.
    const int side = fontMetrics().height();
    setIconSize(QSize(side, side));
}

void DirectoryList::openEntry(QListWidgetItem *item)
{
    if (!item)
        return;
    if (!setPath(entryPath(item))) {
        // Gone since it was listed, or not ours to read: show what is there now.
        Beep();
        fill();
    }
}

void DirectoryList::fill()
{
    const QString open = QDir::fromNativeSeparators(m_openPath);
    const qreal ratio = devicePixelRatioF();
    const QIcon openIcon = IconOfSize(style()->standardIcon(QStyle::SP_DirOpenIcon), iconSize(), ratio);
    const QIcon closedIcon = IconOfSize(style()->standardIcon(QStyle::SP_DirIcon), iconSize(), ratio);

    clear();
    const QStringList chain = Chain(open);
    int depth = 0;
    for (const QString &step : chain) {
        const QString name = depth == 0 ? QDir::toNativeSeparators(step) : QFileInfo(step).fileName();
        auto *entry = new QListWidgetItem(openIcon, name, this);
        entry->setData(PathRole, QDir::toNativeSeparators(step));
        entry->setData(DepthRole, depth);
        ++depth;
    }
    QListWidgetItem *openItem = item(count() - 1);

    const QFileInfoList subdirectories = QDir(open).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &subdirectory : subdirectories) {
        auto *entry = new QListWidgetItem(closedIcon, subdirectory.fileName(), this);
        entry->setData(PathRole, QDir::toNativeSeparators(Normalized(subdirectory.absoluteFilePath())));
        entry->setData(DepthRole, depth);
    }
    setCurrentItem(openItem);
    // The entries show single names; a screen reader would not tell where the list stands.
    setAccessibleDescription(m_openPath);
}

} // namespace bindex
