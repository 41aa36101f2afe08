#pragma once
// The start-up window: the program's name and version over its picture for three seconds, then
// it gives way to the main window.

#include <QWidget>

class QLabel;
class QSvgRenderer;
class QTimer;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    // The main window that follows edits `userIni` (named on the command line) in this run, in
    // place of the stored one (frmMain::openUserIni); "" for the stored one.
    explicit frmSplash(const QString &userIni, QWidget *parent = nullptr);

    void Form_Load();
    // Fires once: the splash window goes first, then the main window is shown modeless.
    void tmrSplash_Timer();

    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblCredit;
    QLabel *imgAA;
    QTimer *tmrSplash;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QSvgRenderer *m_background;
    bool m_handedOver = false;
    QString m_userIni;
};
