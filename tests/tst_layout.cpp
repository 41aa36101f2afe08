// Every window of fixed size, laid out in the fonts the program chose: no caption is wider or
// taller than its box. The suite runs this twice on Linux, with the machine's fonts and with DejaVu
// alone (tst_layout_dejavu), as on a system that lacks the fonts the windows were laid out for.

#include "ProgramWindows.h"

#include "platform/AppDirectory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>

using namespace bindex;

namespace {

// A label's text as it is drawn: an ampersand that marks the access key of a buddy is no character.
QString ShownText(const QLabel *label)
{
    QString text = label->text();
    if (label->buddy())
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

// The room a label's text takes, laid out the way the label lays it out.
QSizeF NeededSize(const QLabel *label, const QRect &box)
{
    const QString text = ShownText(label);
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap())
            document.setTextWidth(box.width());
        return { document.idealWidth(), document.size().height() };
    }
    const QFontMetricsF metrics(label->font());
    if (label->wordWrap())
        return metrics.boundingRect(QRectF(box), Qt::TextWordWrap | label->alignment(), text).size();
    return metrics.size(Qt::TextSingleLine, text);
}

QString Describe(const QWidget *control, const QSizeF &needed, const QSize &room)
{
    return QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6 (%7)")
        .arg(control->objectName(),
            qobject_cast<const QLabel *>(control) ? qobject_cast<const QLabel *>(control)->text()
                                                  : qobject_cast<const QAbstractButton *>(control)->text())
        .arg(needed.width(), 0, 'f', 1)
        .arg(needed.height(), 0, 'f', 1)
        .arg(room.width())
        .arg(room.height())
        .arg(QFontInfo(control->font()).family());
}

} // namespace

class tst_layout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Not located: the windows show their captions and nothing of a player's files.
        SetApplicationDirectory(m_dir.path());
    }

    void captions_fitTheirBoxes_data()
    {
        QTest::addColumn<QString>("window");
        // The binding list is resized by the player; the others are laid out once.
        for (const WindowFactory &factory : ProgramWindows) {
            if (factory.fixedSize)
                QTest::newRow(factory.name) << QString::fromLatin1(factory.name);
        }
    }

    void captions_fitTheirBoxes()
    {
        QFETCH(QString, window);
        // Every control stands where the window's constructor placed it; shown, a window would
        // run its activation, which closes the editor where no user.ini is located.
        std::unique_ptr<QWidget> form(MakeProgramWindow(window));
        QVERIFY(form);

        QStringList cut;
        for (const QLabel *label : form->findChildren<QLabel *>()) {
            if (label->isHidden() || label->text().isEmpty())
                continue;
            const int margin = label->margin();
            const QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
            const QSizeF needed = NeededSize(label, box);
            // Less than a pixel is the softened edge of a letter, not a cut one.
            if (needed.width() > box.width() + 1 || needed.height() > box.height() + 1)
                cut << Describe(label, needed, box.size());
        }
        for (const QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
            if (button->isHidden() || button->text().isEmpty())
                continue;
            // A check box or radio button draws its caption beside its mark, in the room the style
            // leaves; a push button inside its frame's margins.
            const QFontMetricsF metrics(button->font());
            const QSizeF needed = metrics.size(Qt::TextShowMnemonic, button->text());
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            QSize room = button->size();
            if (qobject_cast<const QCheckBox *>(button))
                room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button).size();
            else if (qobject_cast<const QRadioButton *>(button))
                room
                    = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).size();
            else
                room.rwidth() -= button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            if (needed.width() > room.width() + 1 || needed.height() > room.height() + 1)
                cut << Describe(button, needed, room);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
