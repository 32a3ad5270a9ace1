/*
 * Builds a frameless pop-up 212 px wide whose rows sit in a vertical scroll area. The constructor
 * nests a transparent container, the scroll area and a content widget, and addGameItem() appends
 * rows to that content's layout. Wheel turns that reach the pop-up drive the area's vertical
 * scroll bar directly.
 */
#include "KivAdvancedScrollableMenu.h"

#include "KivMenuGameItem.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

KivAdvancedScrollableMenu::KivAdvancedScrollableMenu(QWidget *parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea)
    , m_contentWidget(new QWidget)
    , m_contentLayout(new QVBoxLayout(m_contentWidget))
    , m_verticalScrollBar(m_scrollArea->verticalScrollBar())
{
    // Qt::Popup makes this a top-level window that closes when a press lands outside it.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("KivAdvancedScrollableMenu"));
    setFixedWidth(212);
    // The selector is the class name, so renaming the class without changing this string would
    // lose the background and border.
    setStyleSheet(QStringLiteral("KivAdvancedScrollableMenu{background-color:#323339;"
                                 "border:1px solid #464649;border-radius:4px;}"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("scroll_menu_container_widget"));
    container->setStyleSheet(
        QStringLiteral("#scroll_menu_container_widget{border:none;background:transparent;}"));
    layout->addWidget(container);

    auto *containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    // The two spacings are the extra 8 px in the owner's height: eight rows need 8 × 40 + 8 = 328
    // px.
    containerLayout->addSpacing(4);
    containerLayout->addWidget(m_scrollArea);
    containerLayout->addSpacing(4);

    m_scrollArea->setObjectName(QStringLiteral("advancedScrollArea"));
    m_scrollArea->setStyleSheet(
        QStringLiteral("#advancedScrollArea{border:none;background:transparent;}"));
    // Lets the content widget follow the area's width and grow as rows are added.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setFrameShape(QFrame::NoFrame);

    m_contentWidget->setObjectName(QStringLiteral("advanceContentWidget"));
    m_contentWidget->setAttribute(Qt::WA_TranslucentBackground);
    m_contentWidget->setStyleSheet(QStringLiteral("background: transparent;"));
    m_contentLayout->setContentsMargins(4, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_scrollArea->setWidget(m_contentWidget);
}

KivAdvancedScrollableMenu::~KivAdvancedScrollableMenu() = default;

void KivAdvancedScrollableMenu::addGameItem(KivAdvancedScrollableMenu *menu,
                                            const GameItemInfo &record, int currentGameId)
{
    auto *item = new KivMenuGameItem(record, nullptr, {});
    item->setElidedName(record.name);
    if (record.gameId == currentGameId)
        item->applyCheckedStyle(true);
    // The layout gives the row its parent, so it is deleted with the content widget. Nothing
    // checks for duplicates: a record added twice shows twice.
    menu->m_contentLayout->addWidget(item);
}

void KivAdvancedScrollableMenu::wheelEvent(QWheelEvent *event)
{
    if (m_verticalScrollBar && m_verticalScrollBar->isVisible()) {
        // The delta is positive for a turn away from the user while the bar's value grows
        // downwards, hence the minus: a delta of 120 at value 200 gives 80. setValue() clamps at
        // both ends.
        m_verticalScrollBar->setValue(m_verticalScrollBar->value() - event->angleDelta().y());
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}
