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
    : m_previous(recorder)
{
    recorder = this;
}

DesktopRecorder::~DesktopRecorder()
{
    recorder = m_previous;
}

void MsgBox(const QString &text, MessageStyle style, const QString &title, TextSelection selection)
{
    if (recorder) {
        recorder->messages.append({ text, style, title, selection });
        return;
    }
    QMessageBox box(style == MessageStyle::Critical ? QMessageBox::Critical : QMessageBox::Information, title,
        text, QMessageBox::Ok, QApplication::activeWindow());
    // The texts name the user's paths, and a directory may well be called "<b>"; left to guess,
    // the box would take such a text for markup.
    box.setTextFormat(Qt::PlainText);
    if (selection == TextSelection::Selectable)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

Answer EscapeAnswer(QuestionButtons buttons)
{
    return buttons == QuestionButtons::YesNo ? Answer::No : Answer::Cancel;
}

namespace {

bool IsButtonOf(Answer answer, QuestionButtons buttons)
{
    switch (buttons) {
    case QuestionButtons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case QuestionButtons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case QuestionButtons::YesNoCancel:
        break;
    }
    return answer != Answer::Ok;
}

QMessageBox::StandardButtons StandardButtonsOf(QuestionButtons buttons)
{
    switch (buttons) {
    case QuestionButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case QuestionButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case QuestionButtons::YesNoCancel:
        break;
    }
    return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
}

QMessageBox::StandardButton StandardButtonOf(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

} // namespace

Answer QuestionBox(const QString &text, QuestionButtons buttons, Answer defaultButton, const QString &title)
{
    const Answer escape = EscapeAnswer(buttons);
    if (!IsButtonOf(defaultButton, buttons))
        defaultButton = escape;
    if (recorder) {
        recorder->questions.append({ text, title, buttons, defaultButton });
        if (recorder->answers.isEmpty())
            return escape;
        const Answer answer = recorder->answers.takeFirst();
        return IsButtonOf(answer, buttons) ? answer : escape;
    }
    QMessageBox box(
        QMessageBox::Question, title, text, StandardButtonsOf(buttons), QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(StandardButtonOf(defaultButton));
    box.setEscapeButton(StandardButtonOf(escape));
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Closed by anything but a button: as Escape.
        return escape;
    }
}

QString LinkNotOpenedMessage(const QString &address)
{
    return QStringLiteral(
               "No web browser could be found to open this address. You can copy it from here into your "
               "browser:\n\n")
        + address;
}

void OpenLink(const QString &address)
{
    bool opened = true;
    if (recorder) {
        recorder->links.append(address);
        opened = !recorder->linksFail;
    } else {
        opened = QDesktopServices::openUrl(QUrl::fromUserInput(address));
    }
    // A click that does nothing at all would leave the player clicking again.
    if (!opened)
        MsgBox(LinkNotOpenedMessage(address), MessageStyle::Critical, ErrorTitle, TextSelection::Selectable);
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
