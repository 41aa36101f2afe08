#pragma once

#include <QDialog>

class frmLinks : public QDialog
{
    Q_OBJECT
public:
    explicit frmLinks(QWidget *parent = nullptr);
};
