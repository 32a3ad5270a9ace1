/*
 * Stacks three faces, start, running and retry, and lets a small view model choose which one
 * shows. A click on either button goes through the view model, which turns to the running face,
 * and then leaves the widget as clicked(). The way on comes from outside: sigFinishDetection of
 * the shared NetWorkCheckModel turns to the retry face. Faces are chosen by index, so the order
 * they are added in must match the page constants.
 */
#include "KivMainCheckButton.h"

#include "KivLottieLabel.h"
#include "ModelProvider.h"
#include "NetWorkCheckModel.h"
#include "SettingsArt.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>

namespace {

constexpr int kFace = 140;

// The name doubles as the style sheet's id selector, so it must be set on the button and given to
// the sheet alike. With art "ic_status_button" the resting picture is ic_status_button_normal.svg.
QPushButton *faceButton(const QString &name, const QString &art)
{
    auto *button = new QPushButton;
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kFace, kFace);
    const QString image = QStringLiteral(":/svg/svg/networkcheck/%1_%2.svg");
    button->setStyleSheet(
        QStringLiteral("#%1{background-image:url(%2);background-position:center;"
                       "background-repeat:no-repeat;border:none;outline:none;}"
                       "#%1:hover{background-image:url(%3);}"
                       "#%1:pressed{background-image:url(%4);}")
            .arg(name, image.arg(art, QStringLiteral("normal")),
                 image.arg(art, QStringLiteral("hover")), image.arg(art, QStringLiteral("press"))));
    return button;
}

} // namespace

// Runs last in the button's constructor, because the delegate call needs the stacked pages to
// exist already.
void KivMainCheckButtonViewModel::init()
{
    connect(ModelProvider::getModel<NetWorkCheckModel>().get(),
            &NetWorkCheckModel::sigFinishDetection, this,
            &KivMainCheckButtonViewModel::onFinishDetection);
    m_delegate->setCurrentPage(m_initialPage);
}

void KivMainCheckButtonViewModel::onButtonClicked(int)
{
    m_delegate->setCurrentPage(kRunningPage);
}

// The count of failures is ignored: a run with 0 failures also ends on the retry face.
void KivMainCheckButtonViewModel::onFinishDetection(int)
{
    m_delegate->setCurrentPage(kRetryPage);
}

KivCheckAnimateWidget::KivCheckAnimateWidget(QWidget *parent)
    : QLabel(parent)
{
    initSettingsArt();
    setFixedSize(kFace, kFace);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setScaledContents(true);
    setPixmap(QPixmap(QStringLiteral(":/svg/svg/networkcheck/ic_status_button_running.svg")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *rings = new KivLottieLabel(QSize(kFace, kFace));
    rings->setFixedSize(kFace, kFace);
    rings->setScaledContents(true);
    rings->setLottieFile(QStringLiteral(":/lottie/lottie/networktesting.json"));
    layout->addWidget(rings);
}

KivMainCheckButton::KivMainCheckButton(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivMainCheckButtonViewModel>(this))
{
    initSettingsArt();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    m_startButton = faceButton(QStringLiteral("statusButton"), QStringLiteral("ic_status_button"));
    connect(m_startButton, &QPushButton::clicked, this, &KivMainCheckButton::onClicked);
    // Added first, so it gets index 0, kStartPage; the animation then gets 1 and the retry button
    // 2.
    m_pages->addWidget(m_startButton);
    m_animation = new KivCheckAnimateWidget;
    m_pages->addWidget(m_animation);
    m_retryButton = faceButton(QStringLiteral("statusRetryButton"), QStringLiteral("ic_status_button2"));
    connect(m_retryButton, &QPushButton::clicked, this, &KivMainCheckButton::onClicked);
    m_pages->addWidget(m_retryButton);
    m_viewModel->init();
}

KivMainCheckButton::~KivMainCheckButton() = default;

void KivMainCheckButton::setCurrentPage(int index)
{
    m_pages->setCurrentIndex(index);
}

void KivMainCheckButton::onClicked()
{
    // The face turns before clicked() goes out, so a listener that starts the run finds the
    // animation already showing.
    m_viewModel->onButtonClicked(m_pages->currentIndex());
    emit clicked();
}
