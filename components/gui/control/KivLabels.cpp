#include "KivLabels.h"

#include <QPainter>
#include <QPainterPath>

KivDarkOneLabel::KivDarkOneLabel(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("DarkText1"));
}

KivDarkTwoLabel::KivDarkTwoLabel(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("DarkText2"));
}

KivHoverLabel::KivHoverLabel(const ViewParams &styles, QWidget *parent)
    : QLabel(parent)
    , m_styles(styles)
{
    setMouseTracking(true);
    applyStyle("normalstyle");
}

KivHoverLabel::~KivHoverLabel() = default;

void KivHoverLabel::setStyles(const ViewParams &styles)
{
    m_styles = styles;
}

void KivHoverLabel::applyStyle(const char *state)
{
    const QString sheet = m_styles.value(QLatin1String(state));
    if (!sheet.isEmpty())
        setStyleSheet(sheet);
}

bool KivHoverLabel::showDisabled()
{
    if (isEnabled())
        return false;
    applyStyle("disabledstyle");
    return true;
}

void KivHoverLabel::mousePressEvent(QMouseEvent *event)
{
    if (showDisabled())
        return;
    applyStyle("pressedstyle");
    QLabel::mousePressEvent(event);
    emit pressed();
}

void KivHoverLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (showDisabled())
        return;
    QLabel::mouseReleaseEvent(event);
    applyStyle("hoverstyle");
}

void KivHoverLabel::enterEvent(QEvent *event)
{
    if (showDisabled())
        return;
    applyStyle("hoverstyle");
    QLabel::enterEvent(event);
    emit hoverIn();
}

void KivHoverLabel::leaveEvent(QEvent *event)
{
    if (showDisabled())
        return;
    applyStyle("normalstyle");
    QLabel::leaveEvent(event);
    emit hoverOut();
}

KivMaskLabel::KivMaskLabel(float cropFactor, QWidget *parent)
    : QLabel(parent)
    , m_cropFactor(cropFactor)
{
    setAlignment(Qt::AlignCenter);
}

KivMaskLabel::~KivMaskLabel() = default;

QRect KivMaskLabel::sourceRect(const QSize &pixmapSize, const QSize &labelSize, float cropFactor)
{
    const double wantW = labelSize.width() * double(cropFactor);
    const double wantH = labelSize.height() * double(cropFactor);
    const int dx = pixmapSize.width() > wantW ? int(pixmapSize.width() - wantW) : 0;
    const int dy = pixmapSize.height() > wantH ? int(pixmapSize.height() - wantH) : 0;
    return QRect(dx / 2, dy / 2, pixmapSize.width() - dx, pixmapSize.height() - dy);
}

void KivMaskLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rect(), m_radius, m_radius);
    painter.setClipPath(clip);
    const QPixmap image = pixmap(Qt::ReturnByValue);
    if (!image.isNull())
        painter.drawPixmap(rect(), image, sourceRect(image.size(), size(), m_cropFactor));
    if (m_state != 0)
        painter.fillRect(rect(), QColor(255, 255, 255, 31));
}
