#pragma once
// What Bindex is for, who made it, how to support it, and the usual warning. Opened modal from
// Help > About; OK or the close box unloads it.

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace bindex {
class ClickLabel;
}

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    void cmdOK_Click();

    QLabel *imgAA;
    QLabel *lblAADescription;
    QLabel *lblCredit;
    QLabel *lblDonate;
    bindex::ClickLabel *lblPP;
    QLabel *Label2;
    QWidget *Line1;
    QLabel *lblWarning;
    QPushButton *cmdOK;
};
