#pragma once
// Access to profile (INI) files: the game's user.ini and our own settings file.
//
// The reader and writer follow the profile-file conventions that the game itself relies on:
// section and entry names match without regard to letter case, blanks around names and values
// are ignored, a value wrapped in one pair of matching quotes is read without them, values come
// back cut to 254 characters, and only the first section and the first entry of a name count.
//
// Bytes of a profile file stay bytes until a value is handed out; names and values cross into
// QString with the system's 8-bit encoding. Writing touches only the bytes of the one value it
// changes and replaces the file atomically, so a failed or interrupted save leaves the old file.

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

#include <memory>

namespace bindex {

// Longest value a read returns; a longer stored value comes back cut to this many characters.
inline constexpr int MaxIniValueLength = 254;

// Value of entry `key` in section `section` of the file `file`, or `defaultValue` when nothing is
// found (no file, no section, no entry, or an entry with an empty value). When nothing is found
// and `defaultValue` is not empty, it is first written into the file (result ignored). The file
// is read afresh at every call, through an IniSnapshot of its own.
QString ReadIniValue(
    const QString &section, const QString &key, const QString &defaultValue, const QString &file);

// Sets entry `key` of section `section` in `file` to `value`, creating the file, the section or
// the entry as needed. Returns false, leaving the file exactly as it was, when the file cannot be
// read or written, or when the name or value could not be stored on one line and found again.
bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &file);

// One reading of a profile file that answers many lookups. Each lookup gives exactly what
// ReadIniValue(section, key, "", file) gave at the moment the file was read. The bytes are read
// once; sections and entries are indexed as lookups reach them, so a snapshot is used from one
// thread only.
class IniSnapshot
{
public:
    // What a snapshot knows of one section's entries; the reader's own.
    struct Entries;

    // The entries of one section, found once for many lookups. Valid while its snapshot lives; a
    // section that is not in the file finds nothing.
    class Section
    {
    public:
        QString value(QAnyStringView key) const;
        // Whether the file holds the section, entries or not.
        bool found() const { return m_entries != nullptr; }

    private:
        friend class IniSnapshot;
        const Entries *m_entries = nullptr;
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
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace bindex
