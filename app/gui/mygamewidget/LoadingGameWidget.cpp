#include "LoadingGameWidget.h"

#include "KivLottieLabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

LoadingGameWidget::LoadingGameWidget(QWidget *parent,
                                     const std::unordered_map<std::string, std::string> &options)
    : QWidget(parent)
    , m_options(options)
    , m_animation(new KivLottieLabel(QSize(40, 40)))
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("widget"));
    setStyleSheet(QStringLiteral("#widget{background:#121214}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 72);
    layout->setSpacing(16);

    auto *box = new QWidget(this);
    box->setFixedHeight(76);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    m_animation->setParent(box);
    m_animation->setFixedSize(40, 40);
    m_animation->setScaledContents(true);
    m_animation->setLottieFile(QStringLiteral(":/lottie/lottie/logomark.json"));
    boxLayout->addWidget(m_animation, 0, Qt::AlignCenter);
    auto *text = new QLabel(QCoreApplication::translate("KIV", "download-loading"), box);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(255, 255, 255, 0.6); "
                                       "background: transparent;"));
    boxLayout->addWidget(text);
    layout->addWidget(box, 0, Qt::AlignCenter);
}

LoadingGameWidget::~LoadingGameWidget()
{
    qDebug("~LoadingGameWidget");
}

void LoadingGameWidget::setAnimationStopped(bool stopped)
{
    if (stopped)
        m_animation->stop();
    else
        m_animation->start();
}

bool LoadingGameWidget::isAnimationStopped() const
{
    return m_animation->isStopped();
}
