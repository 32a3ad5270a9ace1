/*
 * Forwards Qt's show and hide events to the page hooks. Hiding is passed on whatever the scene, so
 * whenHide can come without a whenShow before it.
 */
#include "GameWidgetBase.h"

#include "KivMainViewManager.h"
#include "MainWindow.h"

#include <QStackedLayout>

GameWidgetBase::GameWidgetBase(QWidget *parent) : QWidget(parent) {}

void GameWidgetBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const MainWindow *main = getMainWindow();
    if (main && main->isGameScene())
        whenShow();
}

void GameWidgetBase::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    whenHide();
}

QStackedLayout *createStackedLayout()
{
    auto *layout = new QStackedLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
