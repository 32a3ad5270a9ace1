#include "KivFeedbackDialog.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "FeedbackSdkAdapter.h"
#include "LogMask.h"
#include "QCefSetting.h"

#include <QPointer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kFrameRate = 60;
constexpr QRgb kBackground = 0xFF05091F;

} // namespace

KivFeedbackDialog::KivFeedbackDialog(QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
    , m_viewModel(std::make_shared<KivFeedbackDialogViewModel>(this))
    , m_container(new QWidget(this))
    , m_containerLayout(new QVBoxLayout(m_container))
{
    setFixedSize(980, 698);
    setBackTitle(kivTr("feedback"));

    m_container->setObjectName(QStringLiteral("ContainerWidget"));
    m_container->setStyleSheet(QStringLiteral("#ContainerWidget{background-color: transparent;}"));
    contentLayout()->addWidget(m_container, 1);
    m_container->show();
    m_containerLayout->setContentsMargins(0, 0, 0, 0);
    m_containerLayout->setSpacing(0);

    QCefSetting setting;
    setting.setWindowlessFrameRate(kFrameRate);
    setting.setBackgroundColor(QColor(kBackground));
    m_webView = new CefViewWidget(QString(), &setting, m_container);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_containerLayout->addWidget(m_webView, 1);
    m_webView->show();
    contentLayout()->setAlignment(Qt::AlignTop);
    contentLayout()->setContentsMargins(1, 0, 1, 0);

    connect(m_webView, &QCefView::loadEnd, this, &KivFeedbackDialog::onLoaded);
    connect(m_webView, &QCefView::loadError, this, &KivFeedbackDialog::loadError);
    connect(this, &KivDialog::backward, this, &KivFeedbackDialog::backBtnClick);

    FeedbackSdkAdapter::instance().setCefView(
        m_webView, {[view = m_webView](qint64 frameId, const QString &code) {
                        view->executeJavascriptWithResult(frameId, code, QString(), QString());
                    },
                    [view = m_webView](const QUrl &origin) { view->addTrustedOrigin(origin); }});
    FeedbackSdkAdapter::instance().buildUrlAsync(
        0,
        [dialog = QPointer<KivFeedbackDialog>(this)](const QString &url) {
            if (!dialog) {
                SPDLOG_WARN("[feedback-sdk] buildUrlAsync callback: dialog already destroyed, skip");
                return;
            }
            if (!url.isEmpty()) {
                SPDLOG_INFO("[feedback-sdk] Navigating to feedback URL: {}",
                            maskUrl(url.toStdString()));
                dialog->m_webView->navigateToUrl(url);
                return;
            }
            SPDLOG_WARN("[feedback-sdk] buildUrlAsync returned empty URL, fallback to legacy URL");
            dialog->m_webView->navigateToUrl(
                QString::fromStdString(AppEnvironment::instance().feedbackMainUrl()));
        },
        {});
}

KivFeedbackDialog::~KivFeedbackDialog()
{
    FeedbackSdkAdapter::instance().clearCefView();
    SPDLOG_INFO("[feedback-sdk] ~KivFeedbackDialog, CefView unbound");
    m_viewModel.reset();
}

void KivFeedbackDialog::navigateTo(int page, std::map<std::string, std::string> params)
{
    SPDLOG_INFO("[feedback-sdk] navigateTo page: {}", page);
    FeedbackSdkAdapter::instance().buildUrlAsync(
        page,
        [dialog = QPointer<KivFeedbackDialog>(this)](const QString &url) {
            if (!dialog) {
                SPDLOG_WARN("[feedback-sdk] navigateTo callback: dialog already destroyed, skip");
                return;
            }
            if (url.isEmpty()) {
                SPDLOG_WARN("[feedback-sdk] navigateTo buildUrlAsync returned empty URL");
                return;
            }
            SPDLOG_INFO("[feedback-sdk] navigateTo URL: {}", maskUrl(url.toStdString()));
            dialog->m_webView->navigateToUrl(url);
        },
        std::move(params));
}

void KivFeedbackDialog::onLoaded()
{
    disconnect(m_webView, &QCefView::loadEnd, this, &KivFeedbackDialog::onLoaded);
}

void KivFeedbackDialog::loadError()
{
    disconnect(m_webView, &QCefView::loadEnd, this, &KivFeedbackDialog::onLoaded);
}

void KivFeedbackDialog::backBtnClick()
{
    if (m_webView->browserCanGoBack())
        m_webView->browserGoBack();
}
