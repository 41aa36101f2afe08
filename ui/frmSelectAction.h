#pragma once

#include <QDialog>

class frmSelectAction : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelectAction(QWidget *parent = nullptr);
};
