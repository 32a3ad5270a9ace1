/*
 * Draws a pattern with a light image sliding over it in an endless animation. The constructor
 * builds the layers and starts the sweep; from then on the hide event stops it and the show event
 * starts it again from the left.
 */
#include "LoadingViewContainer.h"

#include "PanelTimings.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>

namespace {

const char kPattern[] = ":/png/icon/webview/pattern.png";
const char kLight[] = ":/png/icon/webview/light.png";

} // namespace

LoadingViewContainer::LoadingViewContainer(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QPixmap pattern(QString::fromLatin1(kPattern));
    // Cuts the widget to the pattern's shape, so the light is seen only inside it.
    setMask(pattern.mask());
    auto *patternLabel = new QLabel(this);
    patternLabel->setFixedSize(400, 400);
    patternLabel->setScaledContents(true);
    patternLabel->setPixmap(pattern);
    layout->addWidget(patternLabel);
    // A child of the pattern label but in no layout, so the animation can set its position freely.
    m_light = new QLabel(patternLabel);
    m_light->setFixedSize(400, 400);
    m_light->setScaledContents(true);
    m_light->setPixmap(QPixmap(QString::fromLatin1(kLight)));
    m_light->move(-400, 0);
    m_sweep = new QPropertyAnimation(m_light, "pos", this);
    m_sweep->setDuration(panels::PanelTimings::current().loadingSweepMs);
    m_sweep->setEasingCurve(QEasingCurve::Linear);
    m_sweep->setLoopCount(-1);
    // The light is 400 wide like the pattern, so it starts just outside the left edge and ends
    // just outside the right one.
    m_sweep->setStartValue(QPoint(-400, 0));
    m_sweep->setEndValue(QPoint(400, 0));
    m_sweep->start();
}

void LoadingViewContainer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_sweep->start();
}

void LoadingViewContainer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_sweep->stop();
}
