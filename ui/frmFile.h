#pragma once

#include <QDialog>

class frmFile : public QDialog
{
    Q_OBJECT
public:
    explicit frmFile(QWidget *parent = nullptr);
};
