#include "core/bindings/BindingList.h"

#include "core/UserIni.h"
#include "core/bindings/BindingLine.h"
#include "core/bindings/KeyboardMap.h"

#include <QHash>

namespace bindex {

namespace {

QStringList EditorLabels(const QString &line)
{
    // The radio box's state before loading does not matter: it is no label of its own.
    const EditorFields fields = ReadBindingLine(line, false);
    QStringList labels;
    for (const QString *field : { &fields.cboActions, &fields.cboActions2, &fields.cboHand, &fields.cboSquad,
             &fields.cboVoice, &fields.cboVoice2, &fields.cboText, &fields.txtText }) {
        if (!field->isEmpty())
            labels.append(*field);
    }
    return labels;
}

} // namespace

QString ComparableLine(const QString &line)
{
    QStringList segments = line.split(u'|');
    for (QString &segment : segments)
        segment = segment.trimmed().toCaseFolded();
    return segments.join(u'|');
}

std::vector<BindingRow> BindingRows(const IniSnapshot &userIni)
{
    std::vector<BindingRow> rows;
    const IniSnapshot::Section keys = userIni.section(KeyBindsSection);
    for (const QLatin1String keyName : KeyNameList()) {
        if (keyName.isEmpty())
            continue;
        QString line = keys.value(keyName);
        if (!HasAction(line))
            continue;
        QStringList labels = EditorLabels(line);
        rows.push_back({ QString(keyName), std::move(line), {}, std::move(labels) });
    }

    // Rows grouped by their comparable line, each group in list order.
    QHash<QString, QList<std::size_t>> groups;
    for (std::size_t i = 0; i < rows.size(); ++i)
        groups[ComparableLine(rows[i].line)].append(i);
    for (const QList<std::size_t> &group : std::as_const(groups)) {
        if (group.size() < 2)
            continue;
        for (const std::size_t row : group) {
            for (const std::size_t other : group) {
                if (other != row)
                    rows[row].sameAs.append(rows[other].keyName);
            }
        }
    }
    return rows;
}

QString SameAsText(const BindingRow &row)
{
    return row.sameAs.join(QLatin1String(", "));
}

bool RowMatches(const BindingRow &row, QStringView text)
{
    if (text.isEmpty())
        return true;
    if (row.keyName.contains(text, Qt::CaseInsensitive) || row.line.contains(text, Qt::CaseInsensitive))
        return true;
    for (const QString &label : row.labels) {
        if (label.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString BindingCountText(int shown, int total)
{
    return QStringLiteral("%1 of %2 keys").arg(shown).arg(total);
}

} // namespace bindex
