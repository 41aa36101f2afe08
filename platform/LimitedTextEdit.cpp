#include "platform/LimitedTextEdit.h"

#include "core/files/TextEncoding.h"
#include "platform/Desktop.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace bindex {

namespace {

// The box's characters as it counts them: each line break one character, whatever the pasted
// text used for it.
QString Normalised(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

LimitedTextEdit::LimitedTextEdit(int maxCharacters, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_max(maxCharacters)
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_changeStart = position;
        m_changeEnd = position + added;
    });
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextEdit::cutToLimit);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    const qsizetype kept
        = CodePointCount(toPlainText()) - CodePointCount(Normalised(cursor.selection().toPlainText()));
    const qsizetype room = std::max<qsizetype>(0, m_max - kept);
    QString text = Normalised(source->text());
    if (CodePointCount(text) > room) {
        text.truncate(FirstCodePoints(text, room).size());
        Beep();
    }
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LimitedTextEdit::cutToLimit()
{
    if (m_cutting)
        return;
    const QString text = toPlainText();
    qsizetype excess = CodePointCount(text) - m_max;
    if (excess <= 0)
        return;
    // What came last goes: the characters at the end of the change, then, should the change
    // have been smaller than the excess, the end of the text.
    const int end = std::clamp(m_changeEnd, 0, int(text.size()));
    int start = end;
    const int changeStart = std::clamp(m_changeStart, 0, end);
    while (excess > 0 && start > changeStart) {
        --start;
        if (start > changeStart && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            --start;
        --excess;
    }
    int tailStart = int(text.size());
    while (excess > 0 && tailStart > end) {
        --tailStart;
        if (tailStart > end && text[tailStart].isLowSurrogate() && text[tailStart - 1].isHighSurrogate())
            --tailStart;
        --excess;
    }
    m_cutting = true;
    QTextCursor cursor(document());
    if (tailStart < text.size()) {
        cursor.setPosition(tailStart);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (start < end) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    m_cutting = false;
    Beep();
}

} // namespace bindex
