/*
 * Shows a picture in a label and paints a translucent rounded overlay on top of it. The overlay
 * reads its state and rim width from the widget at paint time, while the corner radius lives in
 * the label. `setLogoLabel` has to run before a download can be shown, because without a label the
 * result is reported as not shown.
 */
#include "KivLogoWidget.h"

#include "Downloader.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

class KivLogoWidget::MaskLabel : public QLabel
{
public:
    MaskLabel(KivLogoWidget *owner, int cornerRadius)
        : QLabel(owner)
        , m_owner(owner)
        , m_cornerRadius(cornerRadius)
    {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The picture goes first; the tint and rim are blended over it.
        QLabel::paintEvent(event);
        QPainter mask(this);
        mask.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
        if (m_owner->m_maskState == 1)
            mask.fillPath(shape, QColor(255, 255, 255, 20));
        if (m_owner->m_rimWidth > 0)
            mask.strokePath(shape, QPen(QColor(255, 255, 255, 20), m_owner->m_rimWidth));
    }

public:
    void setCornerRadius(int radius)
    {
        m_cornerRadius = radius;
        update();
    }

private:
    KivLogoWidget *m_owner;
    int m_cornerRadius;
};

KivLogoWidget::KivLogoWidget(QWidget *parent, const QVariantMap &)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void KivLogoWidget::setMaskRadius(int radius, float rimWidth)
{
    m_rimWidth = rimWidth;
    // Without a label the radius is dropped, but the rim width is kept for a label created later.
    if (m_label)
        m_label->setCornerRadius(radius);
    update();
}

void KivLogoWidget::setLogoLabel(QSize size, int alignment, int cornerRadius)
{
    // Later calls change nothing, not even size or alignment.
    if (m_label)
        return;
    m_label = new MaskLabel(this, cornerRadius);
    m_label->setFixedSize(size);
    layout()->addWidget(m_label);
    layout()->setAlignment(m_label, Qt::Alignment(alignment));
}

void KivLogoWidget::setMaskState(int state)
{
    m_maskState = state;
    if (m_label)
        m_label->update();
}

void KivLogoWidget::updateLogo(const std::string &address)
{
    if (address.empty())
        return;
    auto *downloader = new Util::Net::Downloader;
    // With `this` as context, the connection ends with the widget, so a late download cannot reach
    // a destroyed object.
    connect(downloader, &Util::Net::Downloader::finishSig, this,
            [this](bool success, std::string, std::string content) {
                QPixmap picture;
                // Evaluated left to right: the bytes are decoded only after a successful download
                // and with a label to show them.
                const bool shown = success && m_label
                                   && picture.loadFromData(
                                       reinterpret_cast<const uchar *>(content.data()),
                                       uint(content.size()));
                if (shown) {
                    m_label->setScaledContents(true);
                    m_label->setPixmap(picture);
                }
                // Sent for failures too, so a listener hears of each finished download; an empty
                // address starts none and sends nothing.
                emit logoUpdated(shown);
            });
    downloader->download(address, false);
}
