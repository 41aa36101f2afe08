#pragma once
// Binding lines: the "|"-joined game commands stored as a key's value in "Engine.Input".
// Reading a line into the editor's fields, checking the fields and composing a line from them.

#include "core/MessageStyle.h"

#include <QString>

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

// The checks the OK button runs before composing; nullopt when every check passes.
std::optional<FieldCheckFailure> CheckEditorFields(const EditorFields &fields);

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

} // namespace bindex
