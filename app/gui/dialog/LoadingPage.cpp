#include "LoadingPage.h"

#include "KivLottieLabel.h"

#include <QTimer>
#include <QVBoxLayout>

LoadingPage::LoadingPage(QWidget *parent, LoadingPageViewModel::OnlineSource onlineSource,
                         int timeoutMs)
    : QDialog(parent)
    , m_viewModel(std::make_shared<LoadingPageViewModel>(this, std::move(onlineSource), timeoutMs))
    , m_layout(new QVBoxLayout(this))
{
    setFixedSize(94, 54);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    auto *logo = new KivLottieLabel(QSize(54, 54), this);
    logo->setObjectName(QStringLiteral("loadingLogo"));
    logo->setFixedSize(54, 54);
    logo->setScaledContents(true);
    logo->setLottieFile(QStringLiteral(":/lottie/lottie/logomark.json"));
    m_layout->addWidget(logo, 0, Qt::AlignCenter);

    // The watch starts once the event loop runs.
    QTimer::singleShot(0, this, [viewModel = std::weak_ptr<LoadingPageViewModel>(m_viewModel)] {
        if (const auto model = viewModel.lock())
            model->start();
    });
}

void LoadingPage::stopTimeout()
{
    m_viewModel->stopTimeout();
}

void LoadingPage::closePage()
{
    close();
}
