#include "ui/FileDialogFrame.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace bindex {

namespace {
// The layouts place their controls inside this area; it is the window's inner size.
constexpr QSize FileDialogSize = TwipsSize(4455, 4440);
constexpr std::uint32_t Grey = 0x00808080;
constexpr std::uint32_t Black = 0x00000000;
} // namespace

void SetUpFileDialog(QDialog *dialog, const QString &caption)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFont(WindowFont(QStringLiteral("MS Sans Serif"), 8.25));
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, VbColor(Grey));
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
    dialog->setFixedSize(FileDialogSize);

    QScreen *screen
        = dialog->parentWidget() ? dialog->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        dialog->move(area.center() - QPoint(FileDialogSize.width() / 2, FileDialogSize.height() / 2));
    }
}

QLabel *MakeDialogLabel(
    QWidget *parent, const QString &name, const QString &text, const QRect &place, bool wrap)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, VbColor(Black));
    label->setPalette(palette);
    return label;
}

QPushButton *MakeDialogButton(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // An auto-default button would become the dialog's default, and Enter anywhere would press it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

bool HandleDialogKey(QKeyEvent *event, QWidget *focus)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focus); button && button->isEnabled())
            button->click();
        event->accept();
        return true;
    case Qt::Key_Escape:
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace bindex
