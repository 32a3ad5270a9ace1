#include "PageGround.h"

#include <QStackedWidget>
#include <QVBoxLayout>

QStackedWidget *setupPageGround(QWidget *page)
{
    page->setAttribute(Qt::WA_StyledBackground);
    page->setObjectName(QStringLiteral("widget"));
    page->setStyleSheet(QStringLiteral("#widget{background:#121214}"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *stack = new QStackedWidget(page);
    layout->addWidget(stack);
    return stack;
}
