#pragma once

#include <QDialog>

// The locate dialog. It is modeless and there is at most one: ShowModeless brings an open one to
// the front, or opens a new one owned by `owner`.
class frmFile : public QDialog
{
    Q_OBJECT
public:
    explicit frmFile(QWidget *parent = nullptr);

    static frmFile *ShowModeless(QWidget *owner);
};
