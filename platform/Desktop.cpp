#include "platform/Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QSysInfo>
#include <QUrl>

namespace bindex {

namespace {
DesktopRecorder *recorder = nullptr;
}

DesktopRecorder::DesktopRecorder()
    : previous(recorder)
{
    recorder = this;
}

DesktopRecorder::~DesktopRecorder()
{
    recorder = previous;
}

void MsgBox(const QString &text, int style, const QString &title)
{
    if (recorder) {
        recorder->messages.append({ text, style, title });
        return;
    }
    QMessageBox box(style == Critical ? QMessageBox::Critical : QMessageBox::Information, title, text,
        QMessageBox::Ok, QApplication::activeWindow());
    // The texts name the user's paths, and a directory may well be called "<b>"; left to guess,
    // the box would take such a text for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void OpenLink(const QString &address)
{
    if (recorder) {
        recorder->links.append(address);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void Beep()
{
    if (recorder) {
        ++recorder->beeps;
        return;
    }
    QApplication::beep();
}

QString OperatingSystemName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QSysInfo::kernelType();
#endif
}

void EndProgram()
{
    if (recorder) {
        ++recorder->endRequests;
        return;
    }
    // exit() leaves every event loop, the nested ones of modal windows included, without asking
    // the other windows to close.
    QCoreApplication::exit(0);
}

} // namespace bindex
