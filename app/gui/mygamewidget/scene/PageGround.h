// The dark ground of the page stack and of a game's page wrapper: a styled background and a
// margin-free layout holding one stacked widget, which it returns.
#pragma once

class QStackedWidget;
class QWidget;

QStackedWidget *setupPageGround(QWidget *page);
