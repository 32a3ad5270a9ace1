/*
 * Shows pictures as a carousel in two layers: a resting widget per picture for standing still, and
 * one wide strip that is visible while it slides. Arrows, indicator and timer all go through
 * setCurrentIndex, which jumps or calls startSlide; both ways end with showResting and the strip
 * hidden. Inserting, removing and resizing repaint the strip in rebuildStrip, which returns to the
 * first picture. m_pictures and m_resting run in parallel, and m_currentIndex refers to both.
 */
#include "KivSlideView.h"

#include "KivDirectionButtonContainer.h"
#include "KivIndicatorContainer.h"
#include "KivMaskWidget.h"
#include "KivShadowDirectionWidget.h"
#include "PanelTimings.h"

#include <QBitmap>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

#include <cstdlib>

namespace {

// The fraction is cut off: 500 px at a ratio of 1.78 gives a height of 280. The ratio must not be
// zero.
QSize sizeFor(int width, float aspectRatio)
{
    return QSize(width, int(float(width) / aspectRatio));
}

} // namespace

KivSlideView::KivSlideView(QWidget *parent, int initialWidth, bool showArrows,
                           bool showIndicator, bool autoPlay, float aspectRatio, int minimumWidth,
                           int maximumWidth, float interval, int cornerRadius,
                           const ViewParams &attributes)
    : QWidget(parent)
    , m_showArrows(showArrows)
    , m_showIndicator(showIndicator)
    , m_autoPlay(autoPlay)
    , m_aspectRatio(aspectRatio)
    , m_interval(int(interval))
    , m_cornerRadius(cornerRadius)
    , m_attributes(attributes)
    , m_timer(new QTimer(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    if (!m_attributes.isEmpty()) {
        m_arrowAttributes = m_attributes;
        m_indicatorAttributes = m_attributes;
    }
    // setFixedSize sets the minimum and the maximum as well, so the two calls below must follow it
    // to open the range again.
    setFixedSize(sizeFor(initialWidth, m_aspectRatio));
    setMinimumSize(sizeFor(minimumWidth, m_aspectRatio));
    setMaximumSize(sizeFor(maximumWidth, m_aspectRatio));

    m_strip = QPixmap(size());
    m_strip.fill(Qt::transparent);
    m_stripLabel = new QLabel(this);
    m_stripLabel->resize(size());
    m_stripLabel->setPixmap(m_strip);
    m_stripLabel->move(0, 0);
    m_stripLabel->setStyleSheet(QStringLiteral("background:transparent;border-radius:4px"));
    m_stripLabel->installEventFilter(this);
    m_stripLabel->setScaledContents(true);
    m_stripLabel->hide();

    m_timer->setObjectName(QStringLiteral("slideTimer"));
    // The timer is not started here; setAutoSlideInterval, pointerIn and pointerOut do that.
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &KivSlideView::slideToRight);

    if (m_showIndicator) {
        m_indicator = new KivIndicatorContainer(this, m_indicatorAttributes);
        m_indicator->applyAttributes();
        m_indicator->hide();
        // An indicator click never wraps around: from the last picture to the first, the strip
        // runs back across those in between.
        connect(m_indicator, &KivIndicatorContainer::sigItemActivated, this,
                [this](int index) { setCurrentIndex(index, true, true, slideview::SCROLL_NONE); });
    }
    if (m_showArrows) {
        m_arrows = new KivDirectionButtonContainer(this, m_arrowAttributes);
        m_arrows->applyAttributes();
        m_arrows->hideButtons();
        connect(m_arrows->left(), &KivShadowDirectionWidget::sigBtnClicked, this,
                &KivSlideView::slideToLeft);
        connect(m_arrows->right(), &KivShadowDirectionWidget::sigBtnClicked, this,
                &KivSlideView::slideToRight);
    }
}

void KivSlideView::setAutoSlideInterval(int ms)
{
    // Passing the interval already in use changes nothing and does not start a stopped timer.
    if (ms == m_interval)
        return;
    m_interval = ms;
    if (ms == 0) {
        m_timer->stop();
        return;
    }
    m_timer->setInterval(ms);
    m_timer->start();
}

void KivSlideView::addImage(QPixmap pixmap)
{
    insertImage(m_pictures.size(), pixmap);
}

void KivSlideView::insertImage(int index, QPixmap pixmap)
{
    if (pixmap.isNull() || !pixmap.size().isValid() || index < 0)
        return;
    // An index past the end appends: 9 with three pictures becomes 3.
    const int position = qMin(index, m_pictures.size());
    // The resting widget gets the rounded copy, while m_pictures keeps the original for painting
    // the strip. Both lists take the same position, or clicks and slides would refer to different
    // pictures.
    auto *resting = new KivMaskWidget(this, size(), m_cornerRadius, roundedCopy(pixmap));
    resting->installEventFilter(this);
    m_resting.insert(position, resting);
    m_pictures.insert(position, pixmap);
    rebuildStrip(size());
    if (m_indicator) {
        m_indicator->insertItem(position);
        if (m_pictures.size() > 1) {
            m_indicator->raise();
            m_indicator->show();
        } else {
            m_indicator->hide();
        }
    }
}

void KivSlideView::removeImage(int index)
{
    if (index < 0 || index >= m_pictures.size())
        return;
    m_pictures.removeAt(index);
    KivMaskWidget *removed = m_resting.takeAt(index);
    removed->hide();
    // Deferred, because a handler of signalImageClicked may remove the picture whose widget is
    // still delivering the mouse event.
    removed->deleteLater();
    rebuildStrip(size());
    if (m_indicator)
        m_indicator->removeItem(index);
    // Repeated after rebuildStrip, because only now has the indicator dropped its item.
    if (!m_pictures.isEmpty())
        setCurrentIndex(0, false, false, slideview::SCROLL_NONE);
    else
        update();
}

QPixmap KivSlideView::roundedCopy(const QPixmap &pixmap) const
{
    // Scales the corner to the picture's own pixels: an 8 px corner in a 400 px high view becomes
    // 16 px on an 800 px high picture. The view's height must not be zero.
    const int radius = pixmap.height() * m_cornerRadius / height();
    if (radius <= 0)
        return pixmap;
    QPixmap rounded(pixmap.size());
    // A new pixmap has undefined content; the corners outside the clip keep this transparency.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::LosslessImageRendering);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, pixmap.width(), pixmap.height()), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, pixmap);
    return rounded;
}

void KivSlideView::rebuildStrip(const QSize &size)
{
    const int n = m_pictures.size();
    if (!m_stripLabel || n == 0)
        return;
    m_stripLabel->clear();
    const bool wasRunning = m_timer->isActive();
    m_timer->stop();
    const int w = size.width();
    const int h = size.height();
    // With two or more pictures, a copy of the last one goes in front and a copy of the first one
    // at the end, so a wrap-around slide moves by one slot. Three pictures in a 400 px view make
    // five slots, 2000 px, in the order 3, 1, 2, 3, 1.
    m_strip = QPixmap(n < 2 ? w * n : w * (n + 2), h);
    m_strip.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the strip is handed to the label; a pixmap
        // must not be copied while it is being painted.
        QPainter painter(&m_strip);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                               | QPainter::LosslessImageRendering);
        const auto paint = [&](int slot, const QPixmap &picture) {
            // Without an aspect mode, scaled() stretches the picture to fill the slot.
            painter.drawPixmap(QRect(slot * w, 0, w, h), picture.scaled(w, h));
        };
        if (n > 1) {
            paint(0, m_pictures.last());
            for (int i = 0; i < n; ++i)
                paint(i + 1, m_pictures.at(i));
            paint(n + 1, m_pictures.first());
        } else {
            paint(0, m_pictures.first());
        }
    }
    // The label scales its contents, so it has to grow with the strip or the slots would be
    // squeezed.
    m_stripLabel->resize(m_strip.width(), h);
    m_stripLabel->setPixmap(m_strip);
    setCurrentIndex(0, false, false, slideview::SCROLL_NONE);
    if (wasRunning)
        m_timer->start();
}

// Slot 0 holds the copy of the last picture, so picture i rests at slot i + 1: index 2 in a 400 px
// view gives -1200. A single picture has no copies and rests at 0.
int KivSlideView::restingX(int index) const
{
    return m_pictures.size() > 1 ? -width() * (index + 1) : 0;
}

// Moves to a picture, clamping the index into the list. The direction matters only between the
// first and last pictures: with two pictures, going from 0 to 1 may be a step forward or a wrap
// backward, and only the direction tells which.
void KivSlideView::setCurrentIndex(int index, bool isAni, bool hovered,
                                   slideview::SCROLL_DIRECTION direction)
{
    const int n = m_pictures.size();
    if (n == 0)
        return;
    const int target = qMax(0, qMin(index, n - 1));
    // Restarting a running timer gives the new picture a full interval before the next automatic
    // change.
    if (m_timer->isActive())
        m_timer->start();
    if (!m_stripLabel)
        return;
    m_stripLabel->show();
    const int w = width();
    // The strip's present position, so a plain slide that interrupts another one continues from
    // where the strip is.
    const int from = m_stripLabel->x();
    const int to = restingX(target);
    if (isAni && n > 1 && !hovered && m_currentIndex == 0 && target == n - 1
        && direction == slideview::SCROLL_LEFT) {
        // Set before startSlide, which captures m_currentIndex as the picture to rest on. With
        // three pictures at 400 px, the strip starts on the trailing copy of the first one at
        // -1600 and ends on the last one at -1200.
        m_currentIndex = target;
        startSlide(-w * (n + 1), -w * n);
    } else if (isAni && n > 1 && !hovered && m_currentIndex == n - 1 && target == 0
               && direction == slideview::SCROLL_RIGHT) {
        // The mirror case starts on the leading copy of the last picture at 0 and ends on the
        // first one at -400.
        m_currentIndex = target;
        startSlide(0, -w);
    } else {
        m_currentIndex = target;
        if (isAni && n > 1) {
            startSlide(from, to);
        } else {
            m_stripLabel->move(to, 0);
            showResting(target);
            m_stripLabel->hide();
            if (n < 2)
                return;
        }
    }
    if (m_indicator) {
        m_indicator->setCurrentIndex(target);
        if (m_indicator->isHidden())
            m_indicator->show();
        // startSlide raises the strip, which would otherwise cover the indicator; the same goes
        // for the arrows below.
        m_indicator->raise();
    }
    if (m_arrows) {
        for (QWidget *shadow : {static_cast<QWidget *>(m_arrows->left()),
                                static_cast<QWidget *>(m_arrows->right())}) {
            if (shadow->isVisible())
                shadow->raise();
        }
    }
}

void KivSlideView::setCurrentIndex(int index, bool isAni, bool hovered)
{
    setCurrentIndex(index, isAni, hovered, slideview::SCROLL_NONE);
}

void KivSlideView::setCurrentIndex(int index, bool isAni)
{
    setCurrentIndex(index, isAni, false, slideview::SCROLL_NONE);
}

void KivSlideView::setCurrentIndex(int index)
{
    setCurrentIndex(index, true, false, slideview::SCROLL_NONE);
}

void KivSlideView::startSlide(int from, int to)
{
    // An animation stopped midway does not emit finished, so the earlier slide cannot hide the
    // strip under the new one.
    if (m_slide)
        m_slide->stop();
    m_stripLabel->show();
    m_stripLabel->raise();
    for (KivMaskWidget *resting : qAsConst(m_resting)) {
        resting->lower();
        resting->hide();
    }
    auto *animation = new QPropertyAnimation(m_stripLabel, "pos", this);
    animation->setDuration(panels::PanelTimings::current().slideTransitionMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(QPoint(from, 0));
    animation->setEndValue(QPoint(to, 0));
    const int target = m_currentIndex;
    // The resting picture is shown before the strip is hidden, so the view is not left empty in
    // between.
    connect(animation, &QPropertyAnimation::finished, this, [this, animation, to, target] {
        animation->deleteLater();
        m_stripLabel->move(to, 0);
        showResting(target);
        m_stripLabel->hide();
    });
    m_slide = animation;
    animation->start();
}

void KivSlideView::showResting(int index)
{
    // Lowering the chosen picture keeps it beneath the indicator and the arrows.
    for (int i = 0; i < m_resting.size(); ++i) {
        KivMaskWidget *resting = m_resting.at(i);
        if (i == index) {
            resting->show();
            resting->lower();
            resting->update();
        } else {
            resting->hide();
        }
    }
}

void KivSlideView::slideToLeft()
{
    const int n = m_pictures.size();
    // Adding n before the modulo avoids a negative index: from 0 with three pictures, (0 + 3 - 1)
    // % 3 is 2.
    if (n > 0)
        setCurrentIndex((m_currentIndex + n - 1) % n, true, false, slideview::SCROLL_LEFT);
}

void KivSlideView::slideToRight()
{
    const int n = m_pictures.size();
    if (n > 0)
        setCurrentIndex((m_currentIndex + 1) % n, true, false, slideview::SCROLL_RIGHT);
}

// With two or more pictures, the pointer brings up the arrows and pauses automatic play until
// pointerOut starts a full interval again.
void KivSlideView::pointerIn(bool withCursor)
{
    if (withCursor)
        setCursor(Qt::PointingHandCursor);
    if (m_pictures.size() >= 2) {
        if (m_arrows)
            m_arrows->showButtons();
        if (m_autoPlay && m_timer->isActive())
            m_timer->stop();
    } else {
        if (m_arrows)
            m_arrows->hideButtons();
        if (m_autoPlay)
            m_timer->start();
    }
}

void KivSlideView::pointerOut(bool withCursor)
{
    if (withCursor)
        unsetCursor();
    if (m_arrows)
        m_arrows->hideButtons();
    if (m_autoPlay)
        m_timer->start();
}

void KivSlideView::onImageHovered(bool hover_in)
{
    // A single picture has nothing to scroll to, so hovering it is handled like leaving.
    if (hover_in && m_pictures.size() > 1)
        pointerIn(false);
    else
        pointerOut(false);
}

void KivSlideView::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    pointerIn(true);
}

void KivSlideView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    pointerOut(true);
}

bool KivSlideView::eventFilter(QObject *watched, QEvent *event)
{
    // The cast gives null for other objects, and null is not in m_resting. During a slide
    // m_currentIndex is already the target, so a click reports the picture being moved to.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == m_stripLabel
            || m_resting.contains(qobject_cast<KivMaskWidget *>(watched))))
        emit signalImageClicked(m_currentIndex);
    return QWidget::eventFilter(watched, event);
}

void KivSlideView::paintEvent(QPaintEvent *event)
{
    if (m_cornerRadius > 0) {
        QBitmap mask(size());
        // Cleared bits are cut away and the black shape drawn below stays visible. The mask is
        // rebuilt at each paint, so it follows the current size.
        mask.clear();
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        const int radius = std::abs(m_cornerRadius - 2);
        painter.drawRoundedRect(rect(), radius, radius);
        setMask(mask);
    }
    QWidget::paintEvent(event);
}

void KivSlideView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Slots are exactly as wide as the view, so a new size needs a new strip.
    if (!m_pictures.isEmpty())
        rebuildStrip(size());
    if (m_indicator) {
        const int barHeight = ownAttribute("indicator_container_height", 4);
        const int inset = ownAttribute("indicator_container_xborder_offset", 30);
        const int bottom = ownAttribute("indicator_container_ybottom_offset", 20);
        m_indicator->resize(width() - 2 * inset, barHeight);
        // With the defaults, a 400 x 200 view gets a 340 px wide bar at (30, 176).
        m_indicator->move(inset, height() - bottom - barHeight);
    }
    if (m_arrows)
        m_arrows->layoutButtons(0, 0);
}

// The fallback is for a missing key; a present value that is not a number gives 0.
int KivSlideView::ownAttribute(const char *key, int fallback) const
{
    const QString name = QString::fromLatin1(key);
    return m_attributes.contains(name) ? m_attributes.value(name).toInt() : fallback;
}
