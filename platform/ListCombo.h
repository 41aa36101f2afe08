#pragma once
// A list-style combo box: the user can only choose one of its entries. Its Click notification
// comes both from the user's choice (mouse, arrow keys, typing the first letters of an entry) and
// from a choice the program makes through setText or setListIndex.

#include <QComboBox>
#include <QLatin1String>
#include <QStringList>

#include <span>

namespace bindex {

class ListCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ListCombo(QWidget *parent = nullptr);

    // Replaces the entries and leaves nothing chosen, without raising Click. With
    // `emptyEntryFirst` the empty entry is put before them as item 0.
    void setEntries(const QStringList &entries, bool emptyEntryFirst = false);
    void setEntries(std::span<const QLatin1String> entries, bool emptyEntryFirst = false);

    // The chosen entry's text, "" when nothing is chosen.
    QString text() const;

    // Chooses the first entry equal to `text` regardless of letter case and raises Click. An
    // unknown text changes nothing and gives false.
    bool setText(const QString &text);

    // Chooses entry `index` (-1 for none) and raises Click.
    void setListIndex(int index);
    int listIndex() const { return currentIndex(); }

signals:
    void Click();
};

} // namespace bindex
