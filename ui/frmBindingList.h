#pragma once
// The binding list: every bound key of user.ini in one resizable window, with the other keys that
// carry the same binding, narrowed down by a search as the player types.
//
// The window does not open the editor itself: its owner hands it the way to do so, and the list is
// read again once that returns, so a saved binding shows at once and the search text stays.

#include "core/bindings/BindingList.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace bindex {
class LocatedUserIni;
}

class frmBindingList : public QDialog
{
    Q_OBJECT
public:
    // `openKeyBinds` opens the key-binds editor for a key name and returns when it has closed;
    // `userIni` is the program's located user.ini, which outlives the window.
    frmBindingList(const bindex::LocatedUserIni &userIni, std::function<void(const QString &)> openKeyBinds,
        QWidget *parent = nullptr);

    // Reads user.ini again and shows the rows the search text keeps.
    void loadBindingList();

    QLabel *lblFind;
    QLineEdit *txtFind;
    QTreeWidget *lstBindings;
    QLabel *lblCount;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtFind_Change();
    void lstBindings_DblClick(QTreeWidgetItem *item);
    void openRow(QTreeWidgetItem *item);
    QTreeWidgetItem *FirstShownRow() const;

    const bindex::LocatedUserIni &m_userIni;
    std::function<void(const QString &)> m_openKeyBinds;
    // Parallel to the list's items: rows[i] is shown by item i.
    std::vector<bindex::BindingRow> m_rows;
};
