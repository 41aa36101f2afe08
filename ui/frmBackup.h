#pragma once

#include <QDialog>

class frmBackup : public QDialog
{
    Q_OBJECT
public:
    explicit frmBackup(QWidget *parent = nullptr);
};
