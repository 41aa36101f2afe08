#pragma once
// A plain text box that holds at most a given number of characters (code points). What would go
// beyond them is cut there and then with a beep: a paste is cut before it reaches the box, so a
// megabyte from the clipboard costs no more than the characters that fit; typing, dropping and
// input methods are cut right after they changed the text.

#include <QPlainTextEdit>

namespace bindex {

class LimitedTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    LimitedTextEdit(int maxCharacters, QWidget *parent = nullptr);

    int maxCharacters() const { return m_max; }

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    void cutToLimit();

    int m_max;
    int m_changeStart = 0;
    int m_changeEnd = 0;
    bool m_cutting = false;
};

} // namespace bindex
