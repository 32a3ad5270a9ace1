/*
 * Builds the slider popup as a picture label with the slider laid out inside it, and passes each
 * value change on as volumeChanged. The owner sets the size, the start value and the position.
 */
#include "T8VolumeControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

T8VolumeControl::T8VolumeControl()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_slider(new QSlider(Qt::Vertical))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 4, 0, 0);
    auto *picture = new QLabel(this);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(QStringLiteral(":/tarnfell/icon/tarnfell/volume_background.png")));
    layout->addWidget(picture);

    auto *inner = new QHBoxLayout(picture);
    inner->setSpacing(0);
    inner->setContentsMargins(0, 18, 0, 14);
    // Set before the connect below, so fixing the range cannot send a volumeChanged.
    m_slider->setRange(0, 100);
    // The negative margins widen the handle past the 3px groove: 3 + 5 + 5 = 13, equal to its
    // height, so the 6px radius makes it look round.
    m_slider->setStyleSheet(QStringLiteral(
        "QSlider::groove:vertical {border:2px; width: 3px}"
        "QSlider::handle:vertical {height:13px; background:#FFFFFF; border-radius: 6px; "
        "margin-left: -5px; margin-right: -5px}"
        "QSlider::sub-page:vertical {background:#6F6E6E; border-radius: 1px;}"
        "QSlider::add-page:vertical {background:#EBD088; border-radius: 1px;}"));
    // Adding the slider to the layout makes the picture its parent, which deletes it; m_slider
    // only points to it.
    inner->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, &T8VolumeControl::volumeChanged);
}

void T8VolumeControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hide();
    emit sigHide();
}
