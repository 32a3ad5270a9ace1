/*
 * Creates a left and a right arrow widget for one view, both hidden at first, and shows, hides and
 * places them as a pair. Nothing here follows the view's size, so layoutButtons has to be called
 * again after a resize. The container is a QObject child of the view and is deleted with it.
 */
#include "KivDirectionButtonContainer.h"

#include "KivShadowDirectionWidget.h"

#include <QWidget>

KivDirectionButtonContainer::KivDirectionButtonContainer(QWidget *view,
                                                         const ViewParams &attributes)
    : QObject(view)
    , m_view(view)
    , m_attributes(attributes)
{
    m_left = new KivShadowDirectionWidget(
        0, view,
        attributes.value(QStringLiteral("left_arrow_btn_objname"), QStringLiteral("leftArrowButton")),
        QStringLiteral("sliderBorderShadowLeft"), attributes);
    m_left->hide();
    m_right = new KivShadowDirectionWidget(
        1, view,
        attributes.value(QStringLiteral("right_arrow_btn_objname"),
                         QStringLiteral("rightArrowButton")),
        QStringLiteral("sliderBorderShadowRight"), attributes);
    m_right->hide();
}

void KivDirectionButtonContainer::showButtons()
{
    m_left->show();
    m_right->show();
}

void KivDirectionButtonContainer::hideButtons()
{
    m_left->hide();
    m_right->hide();
}

void KivDirectionButtonContainer::layoutButtons(int x, int y)
{
    const int height = m_view->height();
    m_left->setFixedHeight(height);
    m_right->setFixedHeight(height);
    m_left->move(0, 0);
    m_right->move(m_view->width() - m_right->width(), 0);
    const QSize button = m_left->buttonSize();
    m_left->moveButton(x, y + (height - button.height()) / 2);
    // x is measured inward from the right edge here: with a shadow 100 wide, an arrow 30 wide and
    // x = 20, the arrow starts at 50 and ends 20 short of the edge.
    m_right->moveButton(m_right->width() - x - m_right->buttonSize().width(),
                        y + (height - m_right->buttonSize().height()) / 2);
}
