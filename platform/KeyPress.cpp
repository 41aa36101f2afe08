#include "platform/KeyPress.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace bindex {

namespace {

class KeyPressFilter : public QObject
{
public:
    KeyPressFilter(QLineEdit *box, std::function<void(int &)> handler)
        : QObject(box)
        , m_handler(std::move(handler))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int original = KeyPressCode(static_cast<QKeyEvent *>(event));
            if (original < 0)
                return false;
            int code = original;
            m_handler(code);
            return code == 0;
        }
        if (event->type() == QEvent::InputMethod)
            filterCommittedText(static_cast<QInputMethodEvent *>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    // Dead keys, compose sequences and input methods deliver their characters as committed text,
    // not as key presses; each of them is typed all the same and must pass the handler.
    void filterCommittedText(QInputMethodEvent *event)
    {
        const QString committed = event->commitString();
        if (committed.isEmpty())
            return;
        QList<char32_t> kept;
        for (const char32_t character : committed.toUcs4()) {
            int code = int(character);
            m_handler(code);
            if (code != 0)
                kept.append(char32_t(code));
        }
        const QString text = QString::fromUcs4(kept.constData(), kept.size());
        if (text != committed)
            event->setCommitString(text, event->replacementStart(), event->replacementLength());
    }

    std::function<void(int &)> m_handler;
};

} // namespace

int KeyPressCode(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
        return -1;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty())
        return text.at(0).unicode();
    // Some platforms leave the text of Ctrl+letter empty; the classic box still sees its control code.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    return -1;
}

void ConnectKeyPress(QLineEdit *box, std::function<void(int &code)> handler)
{
    new KeyPressFilter(box, std::move(handler));
}

bool IsEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool IsPlainEnterKey(const QKeyEvent *event)
{
    return IsEnterKey(event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace bindex
