#pragma once
// The desktop's side of the program: message boxes, opening a web address, the warning beep and
// ending the program. Tests install a DesktopRecorder, which takes note of each request instead of
// showing a modal box, starting a browser, sounding or quitting.

#include "core/MessageStyle.h"

#include <QList>
#include <QString>

namespace bindex {

// Modal message box with one OK button: the critical icon for style 16, the information icon for
// style 64.
void MsgBox(const QString &text, int style, const QString &title);

// Asks the desktop to open the address with its default program; the result is ignored.
void OpenLink(const QString &address);

void Beep();

// The name of the operating system the program runs on, as the about window names it: "Windows",
// "Linux", "macOS", or the kernel's own name elsewhere.
QString OperatingSystemName();

// Ends the program at once: every window goes with it and no close handler of another window runs.
void EndProgram();

struct ShownMessage
{
    QString text;
    int style;
    QString title;

    friend bool operator==(const ShownMessage &, const ShownMessage &) = default;
};

// While one exists, the functions above record what they were asked to do and return.
class DesktopRecorder
{
public:
    DesktopRecorder();
    ~DesktopRecorder();
    DesktopRecorder(const DesktopRecorder &) = delete;
    DesktopRecorder &operator=(const DesktopRecorder &) = delete;

    QList<ShownMessage> messages;
    QStringList links;
    int beeps = 0;
    int endRequests = 0;

private:
    DesktopRecorder *previous;
};

} // namespace bindex
