#include "platform/KeyPress.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace bindex {

namespace {

class KeyPressFilter : public QObject
{
public:
    KeyPressFilter(QLineEdit *box, std::function<void(int &)> handler)
        : QObject(box)
        , handler(std::move(handler))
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
            handler(code);
            return code == 0;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int &)> handler;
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

} // namespace bindex
