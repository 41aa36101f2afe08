#include "core/BindingLine.h"

// Placeholder until the reader and composer land.
namespace bindex {

std::optional<FieldCheckFailure> CheckEditorFields(const EditorFields &)
{
    return std::nullopt;
}

QString ComposeBindingLine(const EditorFields &)
{
    return QString();
}

EditorFields ReadBindingLine(const QString &, bool chkRadioBefore)
{
    EditorFields fields;
    fields.chkRadio = chkRadioBefore;
    return fields;
}

} // namespace bindex
