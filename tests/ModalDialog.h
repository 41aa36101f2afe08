#pragma once
// Driving a dialog that is shown modal with exec(), as the main window shows its dialogs: the
// steps run inside the dialog's own event loop.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// When the steps begin: as soon as the dialog's loop runs, or once Qt has made the dialog the
// active window, which is when a window's Activate handler has run (the system may call a window
// active a moment before Qt hears of it). A dialog that closes itself on its activation gets no
// steps.
enum class StepsStart { InLoop, Activated };

// Runs `created` with exec(), hands the modal window to `steps` once its loop runs (or it is
// active), and closes it if they left it open; `what` names it in the failure when another window
// is modal. True when the steps left the dialog open. A dialog that is still there after its
// closing fails the test.
template <typename Dialog>
bool runModalDialog(Dialog *created, QObject *context, const char *what,
    const std::function<void(Dialog *)> &steps, StepsStart start = StepsStart::InLoop)
{
    bool stayedOpen = false;
    QPointer<Dialog> dialog = created;
    QTimer::singleShot(0, context, [&] {
        if (start == StepsStart::Activated) {
            (void)QTest::qWaitFor([&dialog] {
                return !dialog || !dialog->isVisible() || QApplication::activeWindow() == dialog;
            });
            if (!dialog || !dialog->isVisible())
                return;
        }
        QPointer<Dialog> modal = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (modal)
            steps(modal);
        else
            QTest::qFail(what, __FILE__, __LINE__);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (dialog && dialog->isVisible()) {
            stayedOpen = true;
            dialog->close();
        }
    });
    dialog->exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (dialog)
        QTest::qFail("the dialog outlived its closing", __FILE__, __LINE__);
    return stayedOpen;
}

} // namespace
