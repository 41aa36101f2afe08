#pragma once
// Sites for Bindex and the game, each under its heading, each address a link label. Opened modal
// from Help > Links; OK or the close box unloads it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace bindex {
class ClickLabel;
}

class frmLinks : public QDialog
{
    Q_OBJECT
public:
    explicit frmLinks(QWidget *parent = nullptr);

    void cmdOK_Click();

    QLabel *imgAA;
    // Headings, indexed as the sites below them: 0 America's Army, 1 Go America's Army, 2 Bindex,
    // 3 Varnholt, 4 Team Warfare League, 5 AAOTracker, 6 Punk Buster.
    QLabel *lblLinks[7];
    bindex::ClickLabel *lblURL;
    bindex::ClickLabel *lblVarnholt;
    bindex::ClickLabel *lblAA;
    bindex::ClickLabel *lblGoAA;
    bindex::ClickLabel *lblPB;
    bindex::ClickLabel *lblTWL;
    bindex::ClickLabel *lblTracker;
    QPushButton *cmdOK;
};
