#include "H5ButtonWidget.h"

H5ButtonWidget::H5ButtonWidget(int gameId, QWidget *parent) : QWidget(parent), m_gameId(gameId) {}

void H5ButtonWidget::whenShow() {}

void H5ButtonWidget::whenHide() {}

void H5ButtonWidget::switchToVolumeGame(int, bool) {}
