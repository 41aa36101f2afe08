#pragma once
// Binding lines: the "|"-joined game commands stored as a key's value in "Engine.Input".
// Reading a line into the editor's fields, checking the fields and composing a line from them.

#include "core/MessageStyle.h"
#include "core/files/TextEncoding.h"

#include "core/files/mINIFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace bindex {

// The ten fields of the key-binds editor, named as its controls. A list field holds the chosen
// entry's text, "" when nothing (or the empty entry) is chosen.
struct EditorFields
{
    QString cboKey;
    QString cboActions;
    QString cboActions2;
    QString cboHand;
    QString cboSquad;
    QString cboVoice;
    QString cboVoice2;
    bool chkRadio = false;
    QString cboText;
    QString txtText;

    friend bool operator==(const EditorFields &, const EditorFields &) = default;
};

// The first check the fields fail: its message (title "Error"), the icon, and the object name of
// the field that takes the focus ("" when the focus stays where it was).
struct FieldCheckFailure
{
    QString message;
    MessageStyle style;
    QString focusField;

    friend bool operator==(const FieldCheckFailure &, const FieldCheckFailure &) = default;
};

// Longest binding line that reads back whole: the longest value the profile reader returns.
inline constexpr int MaxBindingLineLength = MaxIniValueLength;

inline const QString BindingTooLongMessage = QStringLiteral("The binding would be longer than ")
    + QString::number(MaxBindingLineLength) + QStringLiteral(" characters.");

// Loading a binding into the editor stops with a message when a field cannot show the text the
// reader chose for it, which means the lists and the reader disagree (the reader only chooses
// entries of the field's own list). Its number is the classic runtime error that a list-only
// combo box raises when it is given a text its list does not hold ("'Text' property is
// read-only").
inline constexpr int EntryNotInListError = 383;

// "Error: 383", CR LF, "Description: "<text>" is not an entry of <list>".
QString EntryNotInListMessage(const QString &text, const QString &list);

// The checks the OK button runs before composing, in their order; nullopt when every check passes.
// After the six about which fields go together: no "|" in a custom text (it would end the text
// and start a command), a line that a file in `fileEncoding` can store, and a line that reads back
// whole.
std::optional<FieldCheckFailure> CheckEditorFields(const EditorFields &fields, TextEncoding fileEncoding);

// The binding line for the fields (which should have passed CheckEditorFields). Line breaks in
// the custom text (CR LF, lone CR, lone LF) become single spaces, so the line always fits on one
// line of the file. Actions and the text channel are written as they stand; a hand signal, squad
// command, voice channel or voice command that is not an entry of its table adds nothing.
QString ComposeBindingLine(const EditorFields &fields);

// The fields a stored binding line loads into the editor. `chkRadioBefore` is the state of the
// radio box before loading, which a line without a radio group leaves as it was. cboKey is "".
// Any text gives a result: segments that match nothing are ignored, and every list field comes
// back empty or holding an entry of its list in the list's own spelling.
EditorFields ReadBindingLine(const QString &line, bool chkRadioBefore);

// The segments of a stored line that the editor cannot show, with their own text, in stored order.
// `loaded` are the fields that loading the line gave. A stored segment is placed when composing
// `loaded` writes it back (the same command, letter case ignored, blanks at its ends ignored and
// runs of blanks inside it counted as one, each composed segment standing for one stored segment, matched
// from the end); every other segment is kept: commands no list holds, a third action, a text or signal that a
// later one overrode, a radio return without a voice message, segments beyond those the reader
// looks at. Empty segments and segments of blanks are neither. `storedLine` is the whole stored
// value, not the reader's cut of it, so that no kept command is cut short.
QStringList KeptSegments(const QString &storedLine, const EditorFields &loaded);

// The composed line with the kept segments after it; just the segments when it is empty.
QString LineWithKeptSegments(const QString &composedLine, const QStringList &kept);

// Whether LineWithKeptSegments(composedLine, kept) reads back whole. It looks at no more of the
// segments than that takes, so a stored line of any length is answered at once.
bool KeptSegmentsFit(const QString &composedLine, const QStringList &kept);

// The questions name at most this many of the kept segments, one a line, and count the others
// ("... and 12 more"); a segment longer than ShownSegmentLength characters is shown cut, with
// "..." after it. A box of a stored line of any length stays a few lines tall.
inline constexpr int ShownKeptSegments = 5;
inline constexpr int ShownSegmentLength = 60;

// The question OK asks before it drops or keeps the segments of `keyName` that the lists cannot
// show, when they fit beside the new binding: Yes keeps them, No drops them.
QString KeepSegmentsQuestion(const QString &keyName, const QStringList &kept);

// The question OK asks instead when they do not fit (KeptSegmentsFit is false): OK saves the new
// binding without them, Cancel goes back to the editor.
QString CannotKeepSegmentsQuestion(const QString &keyName, const QStringList &kept);

} // namespace bindex
