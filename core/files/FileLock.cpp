#include "core/files/FileLock.h"

#include "core/files/UserFolders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>

namespace bindex {

QString CanonicalFilePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file still to be created: its directory decides which file it will be.
    const QString directory = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!directory.isEmpty())
        return QDir(directory).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

FileLock::FileLock(const QString &path, int waitMs)
{
    const QString base = UserDataFolder();
    if (base.isEmpty())
        return;
    const QString directory = QDir::fromNativeSeparators(base) + QStringLiteral("/locks");
    if (!QDir().mkpath(directory))
        return;
    QString canonical = CanonicalFilePath(path);
#ifdef Q_OS_WIN
    // Names differing in letter case are one file there.
    canonical = canonical.toLower();
#endif
    const QByteArray name = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString lockName = directory + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockName);
    // A save of a large file may take longer than any fixed age; only a holder that no longer
    // runs makes a lock stale.
    lock->setStaleLockTime(0);
    // QLockFile's own wait sleeps longer and longer, up to seconds: a save would wait far beyond
    // the few milliseconds another save takes. Short, slightly varied naps let two busy writers
    // take turns.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return;
        }
        if (lock->error() == QLockFile::PermissionError || deadline.hasExpired())
            return;
        // A holder killed between creating the lock file and writing its process id into it
        // leaves a file that QLockFile never takes for stale without a stale time. A live holder
        // writes its id at once, so a nameless lock that has stood for a second is dead.
        qint64 pid = 0;
        QString host;
        QString application;
        if (!lock->getLockInfo(&pid, &host, &application)
            && QFileInfo(lockName).lastModified().msecsTo(QDateTime::currentDateTime()) > 1000)
            lock->removeStaleLockFile();
        QThread::msleep(1 + QRandomGenerator::global()->bounded(8));
    }
}

FileLock::~FileLock() = default;

bool FileLock::isLocked() const
{
    return m_lock != nullptr;
}

} // namespace bindex
