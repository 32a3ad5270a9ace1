/*
 * Stacks a 32 px strip with the text and the close button on a 4 px strip with the arrow, and
 * turns clicks into signals. It neither hides nor deletes itself: whoever created it has to react
 * to sigClose.
 */
#include "KivQuickAccessTip.h"

#include "svgbutton/KivButtons.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

KivQuickAccessTip::KivQuickAccessTip(const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
    , m_messageLabel(new QLabel)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The sum of the two strips, 32 + 4; change them together.
    setFixedHeight(36);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget;
    top->setFixedHeight(32);
    top->setObjectName(QStringLiteral("TopContainerWidget"));
    // The id selector keeps this background off the label and the close button, and it matches
    // only while the object name above stays the same.
    top->setStyleSheet(QStringLiteral(
        "#TopContainerWidget{background:#d9ffffff; border:none; border-radius:4px}"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setSpacing(6);
    topLayout->setContentsMargins(10, 6, 10, 6);
    auto *bottom = new QWidget;
    bottom->setFixedHeight(4);
    bottom->setObjectName(QStringLiteral("DownContainerWidget"));
    bottom->setStyleSheet(
        QStringLiteral("#DownContainerWidget{background:transparent; border:none;}"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(top);
    layout->addWidget(bottom);

    QFont font = m_messageLabel->font();
    font.setPixelSize(13);
    m_messageLabel->setFont(font);
    m_messageLabel->setStyleSheet(
        QStringLiteral("background: transparent;border: none;color: #d9000000"));
    m_messageLabel->setMargin(0);
    m_messageLabel->setText(m_message);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    topLayout->addWidget(m_messageLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto *close = new KivTipCloseButton(top, {});
    connect(close, &KivTipCloseButton::clicked, this, &KivQuickAccessTip::sigClose);
    topLayout->addWidget(close);
    // Measured with the 13 px font set above, so the font has to come first. The 44 px are the
    // side margins (10 + 10), the spacing (6) and 18 for the close button: a 100 px text gives a
    // 144 px bubble.
    setFixedWidth(QFontMetrics(m_messageLabel->font()).horizontalAdvance(m_message) + 44);

    auto *arrow = new QLabel;
    arrow->setFixedSize(10, 4);
    arrow->setPixmap(QPixmap::fromImage(
        QImage(QStringLiteral(":/svg/svg/mygame/tooltip_angle_down.svg"))
            .scaled(10, 4, Qt::KeepAspectRatio)));
    bottomLayout->addWidget(arrow, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

void KivQuickAccessTip::mouseReleaseEvent(QMouseEvent *event)
{
    // Neither the mouse button nor the position is checked, so a release of the right button
    // counts as a click too.
    QWidget::mouseReleaseEvent(event);
    emit sigTipsClicked();
}
