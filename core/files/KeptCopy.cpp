#include "core/files/KeptCopy.h"

#include "core/files/ByteScan.h"
#include "core/files/FileHandle.h"
#include "core/files/FileLock.h"
#include "core/files/UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bindex {

namespace {

const QString KeptRecordSuffix = QStringLiteral(".origin");

// How long a copy stays once the player has been told of it.
constexpr int KeptCopyDays = 30;

QString KeptDirectory()
{
    const QString base = UserDataFolder();
    return base.isEmpty() ? QString() : QDir::fromNativeSeparators(base) + QStringLiteral("/kept");
}

bool SameContents(const QString &a, const QString &b)
{
    const std::optional<QByteArray> first = ReadFileBytes(a);
    const std::optional<QByteArray> second = first ? ReadFileBytes(b) : std::nullopt;
    return first && second && *first == *second;
}

// A copy without a record was named to the player at an earlier start, which gave it that time;
// after a month it has served its turn.
void RemoveCopiesNamedAMonthAgo(const QDir &dir)
{
    const QDateTime monthAgo = QDateTime::currentDateTimeUtc().addDays(-KeptCopyDays);
    for (const QFileInfo &copy : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!copy.fileName().endsWith(KeptRecordSuffix)
            && !QFileInfo::exists(copy.filePath() + KeptRecordSuffix)
            && copy.lastModified().toUTC() < monthAgo)
            QFile::remove(copy.filePath());
    }
}

} // namespace

QString KeptCopy::folder()
{
    return KeptDirectory();
}

bool KeptCopy::keep(const QString &target, const FileHandle &file)
{
    const QString directory = KeptDirectory();
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return false;
    m_copy = directory + QLatin1Char('/') + QFileInfo(target).fileName() + QLatin1Char('-')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) + RandomLetters(6);
    m_record = m_copy + KeptRecordSuffix;
    FileHandle copy(m_copy, FileHandle::Mode::CreateNew, 0600);
    if (!copy.isOpen()) {
        m_copy.clear();
        m_record.clear();
        return false;
    }
    const QByteArray origin = target.toUtf8();
    FileHandle record(m_record, FileHandle::Mode::CreateNew, 0600);
    const bool kept = CopyContents(file, copy) && copy.sync() && record.isOpen()
        && record.writeAt(origin.constData(), origin.size(), 0) && record.sync();
    copy.close();
    record.close();
    if (!kept) {
        discard();
        return false;
    }
    SyncDirectory(directory);
    return true;
}
bool KeptCopy::restore(FileHandle &file, qint64 size) const
{
    const FileHandle copy(m_copy, FileHandle::Mode::Read);
    return copy.isOpen() && CopyContents(copy, file) && file.truncate(size) && file.sync();
}
void KeptCopy::discard()
{
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
    if (!m_record.isEmpty())
        QFile::remove(m_record);
    m_copy.clear();
    m_record.clear();
}
QList<InterruptedSave> TakeInterruptedSaves()
{
    QList<InterruptedSave> saves;
    const QString directory = KeptDirectory();
    if (directory.isEmpty())
        return saves;
    const QDir dir(directory);
    RemoveCopiesNamedAMonthAgo(dir);
    const QStringList records
        = dir.entryList({ QLatin1Char('*') + KeptRecordSuffix }, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : records) {
        const QString record = dir.filePath(name);
        const QString copy = record.chopped(KeptRecordSuffix.size());
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString path = QString::fromUtf8(file.read(64 * 1024));
        file.close();
        if (path.isEmpty())
            continue;
        // A save that is under way right now, in another Bindex, was not interrupted.
        const FileLock lock(path, 0);
        if (lock.heldElsewhere())
            continue;
        const bool kept = QFileInfo(copy).isFile();
        // Cut off before it wrote anything: the file still holds what the copy holds.
        const bool unchangedFile = kept && SameContents(copy, path);
        if (!QFile::remove(record) || !kept)
            continue;
        if (unchangedFile) {
            QFile::remove(copy);
            continue;
        }
        // From now on its time is when the player was told of it.
        QFile named(copy);
        if (named.open(QIODevice::ReadWrite))
            named.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        saves.append({ path, copy });
    }
    return saves;
}

QString InterruptedSaveMessage(const InterruptedSave &save)
{
    return QStringLiteral("An earlier save of ") + save.path
        + QStringLiteral(" was interrupted. Its previous contents are kept in ") + save.copy
        + QLatin1Char('.');
}

QString InterruptedSavesMessage(const QList<InterruptedSave> &saves)
{
    if (saves.size() == 1)
        return InterruptedSaveMessage(saves.front());
    QString text
        = QStringLiteral("Earlier saves of these files were interrupted. Their previous contents are kept:");
    for (const InterruptedSave &save : saves)
        text += QStringLiteral("\r\n") + save.path + QStringLiteral(" in ") + save.copy;
    return text;
}

} // namespace bindex
