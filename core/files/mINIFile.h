#pragma once
// Access to profile (INI) files: the game's user.ini and our own settings file.
//
// The reader and writer follow the profile-file conventions that the game itself relies on:
// section and entry names match without regard to letter case, blanks around names and values
// are ignored, a value wrapped in one pair of matching quotes is read without them, values come
// back cut to 254 characters, and only the first section and the first entry of a name count.
//
// Bytes of a profile file stay bytes until a value is handed out; names and values cross into
// QString by the file's own encoding (TextEncoding.h): 8-bit, UTF-8 or UTF-16, decided from its
// bytes. Names match with ASCII letters folded and every other character exactly. Writing touches
// only the bytes of the one value it changes, in the file's encoding, and replaces the file
// atomically, so a failed or interrupted save leaves the old file.

#include "core/files/TextEncoding.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

#include <memory>

namespace bindex {

struct FailureReason;

// Longest value a read returns; a longer stored value comes back cut to this many characters
// (code points: a surrogate pair is one).
inline constexpr int MaxIniValueLength = 254;

// How a write treats the file's encoding: user.ini keeps the one it has; our own settings file is
// made UTF-8, so that a path of any characters can be stored in it.
enum class IniFileText {
    AsFound,
    Utf8,
};

// Value of entry `key` in section `section` of the file `file`, or `defaultValue` when nothing is
// found (no file, no section, no entry, or an entry with an empty value). When nothing is found
// and `defaultValue` is not empty, it is first written into the file (result ignored). The file
// is read afresh at every call, through an IniSnapshot of its own.
QString ReadIniValue(
    const QString &section, const QString &key, const QString &defaultValue, const QString &file);

// Sets entry `key` of section `section` in `file` to `value`, creating the file, the section or
// the entry as needed. Returns false, leaving the file exactly as it was, when the file cannot be
// read or written, when the name or value could not be stored on one line and found again (a line
// break, U+0000, a character the file's encoding cannot hold), when the file is UTF-16 that is
// not whole text, or when the change would make an 8-bit file read as UTF-8. A new file is 8-bit text unless
// `form` makes it UTF-8. With IniFileText::Utf8 a file in another encoding is first turned into UTF-8 as a
// whole.
bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &file,
    IniFileText form = IniFileText::AsFound, FailureReason *why = nullptr);

// The encoding of the file's text, as reads and writes take it; 8-bit for a missing file.
TextEncoding IniFileEncoding(const QString &file);

// One reading of a profile file that answers many lookups. Each lookup gives exactly what
// ReadIniValue(section, key, "", file) gave at the moment the file was read. The bytes are read
// once; sections and entries are indexed as lookups reach them, so a snapshot is used from one
// thread only.
class IniSnapshot
{
public:
    // What a snapshot knows of one section's entries, and of the whole file; the reader's own.
    struct Entries;
    struct Data;

    // The entries of one section, found once for many lookups. Valid while its snapshot lives; a
    // section that is not in the file finds nothing.
    class Section
    {
    public:
        QString value(QAnyStringView key) const;
        // The value as stored, without the cut to MaxIniValueLength characters.
        QString wholeValue(QAnyStringView key) const;
        // Whether the file holds the section, entries or not.
        bool found() const { return m_entries != nullptr; }

    private:
        friend class IniSnapshot;
        QString text(QAnyStringView key, bool cut) const;
        const Entries *m_entries = nullptr;
        const Data *m_data = nullptr;
    };

    IniSnapshot();
    ~IniSnapshot();
    IniSnapshot(IniSnapshot &&) noexcept;
    IniSnapshot &operator=(IniSnapshot &&) noexcept;

    // A missing or unreadable file gives a snapshot in which nothing is found.
    static IniSnapshot read(const QString &file);
    static IniSnapshot fromBytes(const QByteArray &bytes);

    Section section(QAnyStringView name) const;

private:
    std::unique_ptr<Data> m_d;
};

} // namespace bindex
