#include "K6GameWidget.h"

K6GameWidget::K6GameWidget(int gameId, QWidget *parent)
    : GameWidgetBase(parent)
    , m_gameId(gameId)
{}

void K6GameWidget::whenShow() {}

void K6GameWidget::whenHide() {}
