/*
 * Lays out an animated logo and a text line as one block near the bottom of a dark page, and
 * passes start and stop requests on to the animation.
 */
#include "LoadingGameWidget.h"

#include "KivLottieLabel.h"
#include "PlaceholderFrame.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAnimationSize = 40;
// The 40 px animation leaves 36 px of this height for the text line and the space around both.
constexpr int kContentHeight = 76;
constexpr int kBottomMargin = 72;

} // namespace

LoadingGameWidget::LoadingGameWidget(QWidget *parent, const QVariantMap &params)
    : QWidget(parent)
    , m_params(params)
{
    // The helper installs the layout on this page and ties the background to the page's object
    // name, so renaming the page would lose its colour.
    auto *layout = setupPlaceholderFrame(this);
    layout->setContentsMargins(0, 0, 0, kBottomMargin);
    layout->setSpacing(16);

    // The animation and the text share one child of fixed height, so the page's layout places them
    // as a unit and resizing the page does not pull them apart.
    auto *content = new QWidget(this);
    content->setFixedHeight(kContentHeight);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    m_animation = new KivLottieLabel(QSize(kAnimationSize, kAnimationSize), content);
    m_animation->setFixedSize(kAnimationSize, kAnimationSize);
    m_animation->setScaledContents(true);
    m_animation->setLottieFile(QStringLiteral(":/lottie/lottie/logomark_grey.json"));
    contentLayout->addWidget(m_animation, 0, Qt::AlignCenter);

    // The text is looked up in the "KIV" translation context; tr() would search under this class's
    // name instead.
    auto *text = new QLabel(QCoreApplication::translate("KIV", "download-loading"), content);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral(
        "font-size: 14px; color: rgba(255, 255, 255, 60%); background: transparent;"));
    contentLayout->addWidget(text, 0, Qt::AlignCenter);

    // AlignBottom puts the block on the lower edge of the layout's area, which the bottom margin
    // has raised: in a page 600 px high it spans 452 to 528.
    layout->addWidget(content, 0, Qt::AlignHCenter | Qt::AlignBottom);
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
