// The QR-code page of the login window: the code is created and its image fetched on the net
// thread, its status polled on the poll thread once per tick of window timer 0, and the confirmed
// code exchanged for the account on the net thread. Every result comes back to the UI thread,
// which alone owns the code's uuid, last status and failure budget and stops the timer; a poll
// takes the uuid and the last status as copies. At most one poll is outstanding: timer 0 posts
// one only while none is in flight, and the flag clears when its reply has been applied.
#include "login_form.h"

#include "container.h"
#include "control_utils.h"
#include "controls.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "icon_controls.h"
#include "login_source.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "qrcode_login.h"
#include "qrcode_model.h"
#include "qrcode_scanner_emphasizer.h"
#include "request_builders.h"
#include "rich_text.h"
#include "system_util.h"
#include "time_util.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

#include <QWidget>

using namespace Tolv_DuiLib;

namespace {

const QString kLoginFailed = QStringLiteral("登录失败");

// One "channel_login_flow" step of the QR-code sign-in.
void RecordFlow(const char *event, const char *isWebview, const std::string &result = {},
                const std::string &code = {}, const std::string &status = {})
{
    MCountImpl::GetInstance().RecordEvent(event, "qrcode", isWebview, result, code, status);
}

void RecordFailure(const char *event, int code)
{
    RecordFlow(event, "0", "1", std::to_string(code), "10");
}

} // namespace

void LoginForm::StartQrCodeLogin()
{
    ShowTab(kPageQrCode, true);
    if (m_qrReady)
        return;
    RecordFlow("login_spec_type_start", "0");
    KillTimer(kQrPollTimer);
    if (m_qrCodeIcon)
        m_qrCodeIcon->SetVisible(false);
    m_loadingAnim->SetVisible(true);
    m_qrCode->SetBkImage(QString());
    m_qrScannersContainer->SetVisible(false);
    m_qrGuideText->SetVisible(false);
    m_qrGuideLink->SetVisible(false);
    m_qrGuidePlaceholder->SetVisible(true);
    PostToNetThread([this] { CreateQrCode(); });
}

void LoginForm::CreateQrCode()
{
    if (m_qrReady)
        return;
    Device device;
    if (!InitDevice(device))
        return;
    QrCodeCreateLoginResponse reply = RequestQrcodeCreateLogin(device.id);
    if (reply.code == 0)
        m_qrReady = true;
    PostToUiThread([this, reply = std::move(reply)] { OnQrCodeCreated(reply); });
}

void LoginForm::OnQrCodeCreated(const QrCodeCreateLoginResponse &reply)
{
    if (reply.code != 0) {
        HandleServiceCode(reply.code);
        m_retryKind = 1;
        ShowErrorPage(kLoginFailed, QString::fromStdString(reply.reason));
        return;
    }
    m_qrUuid = reply.uuid;
    m_qrPollInterval = reply.query_interval > 0 ? reply.query_interval : 1;
    PostToNetThread([this, uuid = m_qrUuid] { DownloadQrCodeImage(uuid); });
    if (m_qrCodeIcon && !reply.qrcode_icon_url.empty())
        LoadNetImageCache(m_qrCodeIcon, reply.qrcode_icon_url, "login_qrcode_icon");
    ShowQrScanners(reply);
}

void LoginForm::DownloadQrCodeImage(const std::string &uuid)
{
    const QString name = MakeNetImageName(uuid, "loginqrcode_");
    const std::int64_t start = qbase::SystemTimeNow();
    QrCodeImageResponse reply = RequestQrcodeImage(uuid);
    const int elapsed = int((qbase::SystemTimeNow() - start) / 1000);
    qbase::LogPrintHooked(14, login_log::kLoginForm, __LINE__, "login qrcode loaded in [%d]ms", elapsed);
    PostToUiThread([this, reply = std::move(reply), name] { OnQrCodeImage(reply, name); });
}

void LoginForm::OnQrCodeImage(const QrCodeImageResponse &reply, const QString &name)
{
    if (reply.code != 0) {
        m_retryKind = 1;
        ShowErrorPage(kLoginFailed, QString::fromStdString(reply.reason));
        return;
    }
    m_loadingAnim->SetVisible(false);
    if (!AddImageToPm(name, QByteArray::fromStdString(reply.body))) {
        qbase::LogPrintHooked(8, login_log::kLoginForm, __LINE__, "login qrcode load failed");
        m_qrReady = false;
        return;
    }
    m_qrCode->SetBkImage(name);
    if (m_qrCodeIcon)
        m_qrCodeIcon->SetVisible(true);
    m_qrScannersContainer->SetVisible(true);
    FitGuideRow(m_qrGuideText, QSize(320, 36));
    FitGuideRow(m_qrGuideLink, QSize(260, 36));
    SetTimer(kQrPollTimer, m_qrPollInterval * 1000);
}

// A download guide with text replaces the placeholder, its row as high as the text needs.
void LoginForm::FitGuideRow(CTextUI *text, QSize bounds)
{
    if (text->GetText().isEmpty())
        return;
    m_qrGuidePlaceholder->SetVisible(false);
    text->SetVisible(true);
    if (CControlUI *row = text->GetParent())
        row->SetFixedHeight(ToSkinUnits(&m_pm, text->EstimateSize(bounds).height()));
}

void LoginForm::ShowQrScanners(const QrCodeCreateLoginResponse &reply)
{
    if (m_qrIconsContainer) {
        m_qrIconsContainer->RemoveAll();
        m_qrIconsContainer->Add(new CControlUI);
        for (const QrCodeScanner &scanner : reply.qrcode_scanners) {
            if (CControlUI *item = MakeScannerItem(scanner))
                m_qrIconsContainer->Add(item);
        }
        m_qrIconsContainer->Add(new CControlUI);
        if (!m_emphasizer) {
            m_emphasizer = std::make_unique<QrcodeScannerEmphasizer>(
                *this, m_qrIconsContainer, m_scannerIconTip,
                [this](CControlUI *item) { ShowScannerTip(item); });
        }
        m_emphasizer->Start();
    }
    if (!reply.scanner_guide_text.empty())
        m_qrHintLabel->SetText(QString::fromStdString(reply.scanner_guide_text));
    const auto rich = [](CTextUI *control, const std::string &text) {
        if (text.empty())
            return;
        control->SetText(BuildRichText(QString::fromStdString(text), control->GetFont(), control->GetTextColor(),
                                       control->GetLinkColor()));
    };
    rich(m_qrGuideText, reply.scanner_download_guide_text);
    rich(m_qrGuideLink, reply.scanner_download_guide_link);
}

CControlUI *LoginForm::MakeScannerItem(const QrCodeScanner &scanner)
{
    CDialogBuilder builder;
    auto *item = dynamic_cast<CScannerIconUI *>(
        builder.Create(QStringLiteral("layout/qrcode_login_scanner_item.xml"),
                       &CDialogBuilderCallbackEx::Instance(), &m_pm));
    if (!item)
        return nullptr;
    item->name = scanner.name;
    item->templateType = scanner.template_type;
    item->url = scanner.url;
    if (scanner.url.empty())
        item->SetHasLink(false);
    if (!scanner.icon.empty())
        LoadNetImageCache(item, scanner.icon, "login_qrcode_scanner");
    return item;
}

void LoginForm::OnScannerItemEvent(TNotifyUI &msg)
{
    auto *item = dynamic_cast<CScannerIconUI *>(msg.pSender);
    if (!item)
        return;
    if (msg.sType == QLatin1String("mouseenter")) {
        ShowScannerTip(item);
    } else if (msg.sType == QLatin1String("mouseleave")) {
        m_scannerIconTip->SetVisible(false);
    } else if (msg.sType == QLatin1String("click")) {
        OpenDocument(item->url);
        RecordClick(item->templateType);
    }
}

void LoginForm::ShowScannerTip(CControlUI *control)
{
    auto *item = dynamic_cast<CScannerIconUI *>(control);
    if (!item)
        return;
    if (m_emphasizer)
        m_emphasizer->CancelEmphasizeTimer();
    const QString text = QString::fromStdString(item->name);
    m_scannerIconTip->SetText(text);
    const int scale = m_pm.GetScale();
    const auto s = [scale](int n) { return n * scale / 100; };
    const QRect at = item->GetPos();
    const int windowWidth = GetWidget() ? GetWidget()->width() : m_pm.GetInitSize().width();
    const int width = MeasureText(m_scannerIconTip->GetFont(), text) + 2 * s(8);
    int left = at.left();
    QString image = QStringLiteral("file='img/pic_scan_notice.png' corner='20,5,1,1'");
    if (left + width > windowWidth && at.center().x() > windowWidth / 2) {
        left = at.left() + s(30) - width;
        image = QStringLiteral("file='img/pic_scan_notice_r.png' corner='1,5,20,1'");
    }
    int right = left + width;
    int height = s(28);
    if (left < 0) {
        left = 0;
        height = s(43);
    } else if (right > windowWidth) {
        right = windowWidth;
        height = s(43);
    }
    m_scannerIconTip->SetBkImage(image);
    const auto units = [this](int pixels) { return ToSkinUnits(&m_pm, pixels); };
    m_scannerIconTip->SetFloatPos(
        QRect(units(left), units(at.bottom() + 1), units(right - left), units(height)));
    m_scannerIconTip->SetVisible(true);
}

void LoginForm::PollQrCode(const std::string &uuid, int lastStatus)
{
    QrCodeQueryResponse reply;
    QrCodeLogin::Query(reply, uuid, lastStatus);
    PostToUiThread([this, reply, uuid] { OnQrCodePolled(reply, uuid); });
}

void LoginForm::OnQrCodePolled(const QrCodeQueryResponse &reply, const std::string &uuid)
{
    if (uuid != m_qrUuid)
        return; // a poll of a code that has been replaced
    // Cleared here, not on the poll thread, so that no second poll of this code starts before
    // this reply has been applied.
    m_qrPollInFlight = false;
    if (reply.code == 0) {
        if (reply.qrcode.uuid != m_qrUuid)
            return;
        m_qrPollBudget = QrCodeLogin::kPollBudget;
        m_qrLastStatus = reply.qrcode.status;
        if (reply.qrcode.status == QrCodeLogin::kScanned) {
            OnQrCodeScanned();
        } else if (reply.qrcode.status == QrCodeLogin::kConfirmed) {
            KillTimer(kQrPollTimer);
            OnQrCodePollEnd(reply);
        }
        return;
    }
    if (reply.code != QrCodeLogin::kExpired && reply.code != QrCodeLogin::kCancelled
        && --m_qrPollBudget >= 0)
        return;
    KillTimer(kQrPollTimer);
    OnQrCodePollEnd(reply);
}

void LoginForm::OnQrCodeScanned()
{
    m_retryKind = 1;
    if (CurrentPage() == kPageQrCode)
        ShowTab(kPageResult, true);
    SetResultPage(QStringLiteral("扫码成功"), QStringLiteral("请在手机上点击确认以登录"), true);
}

void LoginForm::OnQrCodePollEnd(const QrCodeQueryResponse &reply)
{
    if (reply.code != 0) {
        m_retryKind = 1;
        RecordFailure("login_spec_type_done", reply.code);
        if (CurrentPage() == kPageQrCode)
            ShowErrorPage(kLoginFailed, QString::fromStdString(reply.reason));
        else
            SetResultPage(kLoginFailed, QString::fromStdString(reply.reason), false);
        return;
    }
    RecordFlow("login_spec_type_done", "1", "0", "0", "0");
    PostToNetThread([this, code = reply.login_info.code] { ExchangeQrCodeToken(code); });
}

void LoginForm::ExchangeQrCodeToken(const std::string &loginCode)
{
    Device device;
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(device, error, true)) {
        PostToUiThread([this] {
            m_retryKind = 1;
            ShowResultPage(kLoginFailed, QStringLiteral("初始化设备错误"), false);
        });
        return;
    }
    RecordFlow("login_get_token_start", "0");
    QrCodeLoginExchangeTokenResponse reply;
    RequestUsersLoginQrcodeExchangeToken(reply, device.id, device.key, loginCode);
    PostToUiThread([this, reply = std::move(reply)] { OnQrCodeExchangeToken(reply); });
}

void LoginForm::OnQrCodeExchangeToken(const QrCodeLoginExchangeTokenResponse &reply)
{
    if (reply.code != 0) {
        RecordFailure("login_get_token_done", reply.code);
        HandleServiceCode(reply.code);
        m_retryKind = 1;
        ShowResultPage(kLoginFailed, QString::fromStdString(reply.reason), false);
        return;
    }
    User user;
    switch (QrCodeLogin::MakeUser(reply, user)) {
    case QrCodeLogin::UserError::Base64:
        RecordFailure("login_get_token_done", 1);
        ShowResultPage(kLoginFailed, QStringLiteral("用户数据错误"), false);
        return;
    case QrCodeLogin::UserError::Json:
        RecordFailure("login_get_token_done", 1);
        ShowResultPage(kLoginFailed, QStringLiteral("数据解析错误"), false);
        return;
    case QrCodeLogin::UserError::None:
        break;
    }
    RecordFlow("login_get_token_done", "0", "0", "0", "0");

    GameConfig config;
    std::string error;
    if (CTolvImp::GetInstance().GetGameConfig(config, error, false) && config.web_token_persist
        && reply.ext_info.is_remember) {
        if (user.login_channel != "orlimar" && user.client_username.empty())
            user.client_username = "渠道用户";
        m_savedAsRemembered = SaveRecentUser(user, true);
        SaveNeedAutoTokenLogin(true);
    } else {
        DeleteStoredUser(user.id);
        User placeholder;
        placeholder.id = kQrPlaceholderId;
        placeholder.user_login_method = 17;
        placeholder.login_type = 17;
        SaveRecentUser(placeholder, false);
    }
    PostToUiThread([this, user] {
        SavePreviousLoginMethod(17);
        FinishLogin(17, 0, user, kModeQrCode);
    });
}

void LoginForm::RetryFromResultPage()
{
    const auto retry = [this] {
        ShowMask(false, false);
        if (m_retryKind == 0) {
            PostToNetThread([this] { GetLoginMethod(); });
        } else if (m_retryKind == 1) {
            m_qrLastStatus = -1;
            m_qrReady = false;
            RestartPollThread();
            m_qrPollInFlight = false;
            StartQrCodeLogin();
        }
    };
    ShowMask(true, true);
    if (!CTolvImp::GetInstance().CheckConfig([this, retry] { PostToUiThread(retry); }))
        retry();
}
