#include "T8GameWidget.h"

T8GameWidget::T8GameWidget(int variant, int gameId, QWidget *parent)
    : GameWidgetBase(parent), m_variant(variant), m_gameId(gameId)
{}

void T8GameWidget::whenShow() {}

void T8GameWidget::whenHide() {}
