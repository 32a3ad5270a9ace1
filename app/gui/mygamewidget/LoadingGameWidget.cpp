#include "LoadingGameWidget.h"

#include "KivLottieLabel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAnimationSize = 40;

} // namespace

LoadingGameWidget::LoadingGameWidget(QWidget *parent, const QVariantMap &params)
    : QWidget(parent)
    , m_params(params)
    , m_animation(new KivLottieLabel(QSize(kAnimationSize, kAnimationSize), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    m_animation->setFixedSize(kAnimationSize, kAnimationSize);
    m_animation->setScaledContents(true);
    m_animation->setLottieFile(QStringLiteral(":/lottie/lottie/logomark.json"));
    layout->addWidget(m_animation, 0, Qt::AlignCenter);

    auto *text = new QLabel(QCoreApplication::translate("KIV", "download-loading"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral(
        "font-size: 14px; color: rgba(255, 255, 255, 60%); background: transparent;"));
    layout->addWidget(text, 0, Qt::AlignCenter);
}

LoadingGameWidget::~LoadingGameWidget()
{
    qDebug() << "~LoadingGameWidget";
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
