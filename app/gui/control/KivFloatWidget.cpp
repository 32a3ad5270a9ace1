/*
 * Keeps a panel laid over the main window's page area and turns its closing into dialog-style
 * signals. syncPosition() applies the rectangle from placement() on construction, on each show and
 * when the games model signals it. accept() and reject() hide the panel before done() emits, and a
 * passive logout takes the reject path.
 */
#include "KivFloatWidget.h"

#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"

#include <QVBoxLayout>

KivFloatWidget::KivFloatWidget(QWidget *parent)
    : QWidget(parent)
{
    syncPosition();
    m_contentLayout = new QVBoxLayout(this);
    if (const MainWindow *main = getMainWindow()) {
        // stackUnder() needs both widgets to share a parent.
        if (QWidget *overlay = main->logoPanel())
            stackUnder(overlay);
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigSyncPos, this, [this] { syncPosition(); });
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigPassiveLogout, this,
                &KivFloatWidget::onPassiveLogout);
}

KivFloatWidget::~KivFloatWidget()
{
    qDebug("~KivFloatWidget");
}

void KivFloatWidget::open()
{
    setVisible(true);
}

void KivFloatWidget::setTopOffset(int offset)
{
    m_topOffset = offset;
}

QRect KivFloatWidget::placement(bool normalState, const QRect &mainRect, const QRect &content,
                                const QRect &floatArea, int topOffset)
{
    // With content 1000 × 600, a float area at (80, 60) and an offset of 40, a normal window gives
    // (80, 100) and 1000 × 560.
    const QRect &sizeRect = normalState ? content : mainRect;
    const QRect &posRect = normalState ? floatArea : mainRect;
    return QRect(posRect.x(), posRect.y() + topOffset, sizeRect.width(),
                 sizeRect.height() - topOffset);
}

void KivFloatWidget::syncPosition()
{
    const MainWindow *main = getMainWindow();
    if (!main)
        return;
    const QRect mainRect = main->rect();
    const bool normalState = !(main->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized));
    setGeometry(placement(normalState, mainRect, main->contentGeometry(),
                          main->floatWidgetGeometry(), m_topOffset));
    m_mainRect = mainRect;
}

void KivFloatWidget::showEvent(QShowEvent *event)
{
    // Picks up a top offset set while the panel was hidden.
    syncPosition();
    QWidget::showEvent(event);
}

void KivFloatWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void KivFloatWidget::accept()
{
    hide();
    done(1);
}

void KivFloatWidget::reject()
{
    hide();
    done(0);
}

// Emits only, so a direct call leaves the panel on show. Results other than 0 and 1 emit just
// finished().
void KivFloatWidget::done(int result)
{
    if (result == 0)
        emit rejected();
    else if (result == 1)
        emit accepted();
    emit finished(result);
}

void KivFloatWidget::onPassiveLogout()
{
    reject();
}
