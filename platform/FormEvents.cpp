#include "platform/FormEvents.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace bindex {

FormEvents::FormEvents(QWidget *form, Handlers handlers)
    : QObject(form)
    , m_form(form)
    , m_handlers(std::move(handlers))
{
    form->installEventFilter(this);
}

void FormEvents::runActivate()
{
    if (m_unloaded)
        return;
    if (m_handlers.activate)
        m_handlers.activate();
    if (m_handlers.gotFocus)
        m_handlers.gotFocus();
}

void FormEvents::watchChildWindow(QWidget *child)
{
    // A window brought to the front again (the single locate dialog) is watched once.
    if (m_watched.contains(child))
        return;
    m_watched.insert(child);
    connect(child, &QObject::destroyed, this, [this, child] { m_watched.remove(child); });
    QPointer<FormEvents> self(this);
    // Run once the child has really gone, when the owner is about to be current again. Without a
    // window manager nobody gives the owner the keyboard back, and key presses would go nowhere
    // until it was clicked: it takes the activation itself when no window has it.
    connect(child, &QObject::destroyed, this, [self] {
        QTimer::singleShot(0, self, [self] {
            if (!self)
                return;
            if (!QApplication::activeWindow() && self->m_form->isVisible())
                self->m_form->activateWindow();
            self->runActivate();
        });
    });
}

bool FormEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            runActivate();
            break;
        case QEvent::Close:
            if (!m_unloaded && m_handlers.unload) {
                m_unloaded = true;
                m_handlers.unload();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bindex
