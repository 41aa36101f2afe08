#pragma once
// The window events the program's handlers are written for (Activate, GotFocus, Unload), mapped
// once onto Qt's events for every window.
//
// Activate runs each time the window becomes the active window, and GotFocus right after it. A
// window manager may not hand the activation back to a window when a dialog it opened closes, so
// the owner calls runActivate() itself at that moment; a run too many is harmless (each one is a
// cheap reading of the files), a missing one would show a stale state.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

namespace bindex {

class FormEvents : public QObject
{
    Q_OBJECT
public:
    struct Handlers
    {
        std::function<void()> activate;
        std::function<void()> gotFocus;
        std::function<void()> unload;
    };

    // Watches `form` (and is owned by it) and calls the handlers that are set.
    FormEvents(QWidget *form, Handlers handlers);

    // Activate, then GotFocus, as when the window has just become active.
    void runActivate();

    // Watches a window this form opened (a modeless one, or a modal one run with exec()) and runs
    // Activate and GotFocus when it has gone, making the form the active window again when no
    // window is.
    void watchChildWindow(QWidget *child);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    Handlers m_handlers;
    bool m_unloaded = false;
    QSet<QObject *> m_watched;
};

} // namespace bindex
