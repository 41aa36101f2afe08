#include "ui/frmSplash.h"

#include "platform/Desktop.h"
#include "platform/Twips.h"
#include "ui/Links.h"
#include "ui/WindowLook.h"
#include "ui/frmMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

using namespace bindex;

frmSplash::frmSplash(QWidget *parent)
    : frmSplash(QString(), parent)
{
}

frmSplash::frmSplash(const QString &userIni, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_userIni(userIni)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSplash"));
    SetInfoWindowLook(this, TwipsSize(3915, 3195));
    m_background = new QSvgRenderer(QStringLiteral(":/splash.svg"), this);

    lblTitle = AddLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Bindex"),
        TwipsRect(1680, 0, 2295, 615), Qt::AlignHCenter, InfoFont(24));
    lblVersion = AddLabel(this, QStringLiteral("lblVersion"), QStringLiteral("Version ") + ProgramVersion(),
        TwipsRect(1680, 480, 2295, 375), Qt::AlignHCenter, InfoFont(12));
    lblCredit = AddLabel(
        this, QStringLiteral("lblCredit"), QString(), TwipsRect(2040, 1080, 1815, 615), Qt::AlignHCenter);
    imgAA = AddPicture(
        this, QStringLiteral("imgAA"), QStringLiteral(":/emblem.svg"), TwipsRect(2280, 1800, 1350, 1230));

    tmrSplash = new QTimer(this);
    tmrSplash->setObjectName(QStringLiteral("tmrSplash"));
    tmrSplash->setInterval(3000);
    tmrSplash->setSingleShot(true);
    connect(tmrSplash, &QTimer::timeout, this, &frmSplash::tmrSplash_Timer);

    Form_Load();
}

void frmSplash::Form_Load()
{
    lblCredit->setText(QStringLiteral("Created by the\r\nVarnholt\r\n") + SiteAddress(Site::Varnholt));
    tmrSplash->start();
}

void frmSplash::tmrSplash_Timer()
{
    m_handedOver = true;
    close();
    auto *main = new frmMain;
    if (!m_userIni.isEmpty())
        main->openUserIni(m_userIni);
    main->show();
    // Its activation is what reads the settings file and colours the keys. A window manager
    // usually activates a new window by itself; a bare X display does not, and the main window
    // would sit there unlocated and uncoloured.
    main->activateWindow();
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_background->render(&painter, QRectF(rect()));
    // The window's single border.
    painter.setPen(BgrColour(FormTextColour));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmSplash::closeEvent(QCloseEvent *event)
{
    tmrSplash->stop();
    // The program keeps running while no window is shown, waiting for the main window; a splash
    // window closed before its time (by the window manager) would leave it running with nothing
    // on the screen, so it ends instead.
    if (!m_handedOver)
        EndProgram();
    event->accept();
}
