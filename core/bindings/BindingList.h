#pragma once
// The binding list: every bound key of user.ini at a glance, which keys share a binding, and the
// search that narrows the list down to the keys of a command.
//
// Decided from one reading of the file; the window only shows the rows and asks which of them a
// search text keeps.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace bindex {

class IniSnapshot;

struct BindingRow
{
    QString keyName; // as the editor's key list writes it
    QString line; // the binding line exactly as read (cut to 254 characters by the reader)
    QStringList sameAs; // the other rows' keys with the same line, in list order
    // What the editor shows after loading the line: actions, hand signal, squad command, voice
    // channel and command, text channel and text; the empty fields left out.
    QStringList labels;

    friend bool operator==(const BindingRow &, const BindingRow &) = default;
};

// One row for each key name of the editor's key list that the on-screen keyboard would show as
// bound, in that list's order, all answered from `userIni`.
std::vector<BindingRow> BindingRows(const IniSnapshot &userIni);

// The form in which two binding lines count as the same: letter case and the blanks around each
// segment do not matter.
QString ComparableLine(const QString &line);

// The "Same as" column: the other keys joined by ", ".
QString SameAsText(const BindingRow &row);

// Whether the search text keeps the row: its key name, its line or one of its labels contains the
// text, letter case ignored. An empty text keeps every row.
bool RowMatches(const BindingRow &row, QStringView text);

// How many rows the search kept, as "12 of 57 keys".
QString BindingCountText(int shown, int total);

} // namespace bindex
