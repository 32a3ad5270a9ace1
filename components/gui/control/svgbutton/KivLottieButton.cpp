#include "KivLottieButton.h"

#include "KivLottieLabel.h"

#include <QVBoxLayout>

KivLottieButton::KivLottieButton(QWidget *parent)
    : KivBasePushButton(parent, ViewParams())
    , m_layout(new QVBoxLayout(this))
    , m_label(new KivLottieLabel(QSize(24, 24)))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignCenter);
    setObjectName(QStringLiteral("KivLottieButton"));
    setStyleSheet(QStringLiteral("#KivLottieButton{width: 28px; height: 28px; border: none;"
                                 "border-radius: 4px; background: transparent;}"
                                 "#KivLottieButton:hover{background: #1effffff;}"
                                 "#KivLottieButton:pressed{background: #32ffffff;}"));
    m_label->setFixedSize(20, 20);
    m_label->setScaledContents(true);
    m_label->setObjectName(QStringLiteral("downloadLottie"));
    m_label->setStyleSheet(QStringLiteral("#downloadLottie{background: transparent}"));
    m_layout->addWidget(m_label);
}

KivLottieButton::~KivLottieButton() = default;

void KivLottieButton::setLottieFile(const QString &path)
{
    m_paused = false;
    m_label->setLottieFile(path);
}

void KivLottieButton::onPaused(bool paused)
{
    m_paused = paused;
    if (paused)
        m_label->stop();
    else
        m_label->start();
}

void KivLottieButton::showEvent(QShowEvent *event)
{
    KivBasePushButton::showEvent(event);
    if (!m_paused)
        m_label->start();
}

void KivLottieButton::hideEvent(QHideEvent *event)
{
    KivBasePushButton::hideEvent(event);
    m_label->stop();
}
