#include "platform/ListCombo.h"

namespace bindex {

ListCombo::ListCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // activated() covers every choice the user makes, by mouse or keyboard, including choosing
    // the entry that was already chosen.
    connect(this, &QComboBox::activated, this, &ListCombo::Click);
}

QString ListCombo::text() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

bool ListCombo::setText(const QString &text)
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return true;
        }
    }
    return false;
}

void ListCombo::setListIndex(int index)
{
    setCurrentIndex(index);
    emit Click();
}

} // namespace bindex
