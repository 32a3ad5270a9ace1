#include "general_qrcode_form.h"

#include "form_source.h"
#include "form_tables.h"
#include "mpng_anim_ui.h"
#include "qlog.h"

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kQrcodeSource = form_log::kGeneralQrcodeForm;
constexpr char kQrcodeImagePrefix[] = "subscribe_payment_";

} // namespace

GeneralQrcodeForm::GeneralQrcodeForm(Config config)
    : m_config(std::move(config))
{}

QString GeneralQrcodeForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kGeneralQrcodeForm);
}

QString GeneralQrcodeForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kGeneralQrcodeForm);
}

void GeneralQrcodeForm::InitWindow()
{
    CenterWindow();
    const struct
    {
        const char *name;
        CControlUI *&control;
    } controls[] = {
        {"qrcodeimg", m_image},          {"loadinganim", m_loading},
        {"refreshcontainer", m_refresh}, {"icondesc", m_icon},
        {"qrcodedesc", m_description},
    };
    for (const auto &row : controls) {
        row.control = m_pm.FindControl(QLatin1String(row.name));
        if (!row.control) {
            qbase::LogPrintHooked(6, kQrcodeSource, __LINE__, "ctrl missed [%s]", row.name);
            Finish(kResultFailed);
            return;
        }
    }
    AddWaitingFrames(m_loading);
    if (!m_config.icon.empty())
        m_icon->SetBkImage(QString::fromStdU16String(m_config.icon));
    Refresh();
}

void GeneralQrcodeForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("closebtn"))
        Finish(kResultClosed);
    else if (name == QLatin1String("refreshbtn"))
        Refresh();
}

void GeneralQrcodeForm::Refresh()
{
    KillTimer(kPollTimer);
    m_loading->SetVisible(true);
    m_image->SetVisible(false);
    m_refresh->SetVisible(false);
    if (!m_config.description.empty())
        SetDescription(QString::fromStdU16String(m_config.description));
    m_uid.clear();
    m_pollBusy = false;
    PostToNetThread([this] { Apply(); });
}

void GeneralQrcodeForm::Apply()
{
    std::string url, uid, message;
    if (!m_config.apply(url, uid, message)) {
        PostToUiThread([this, message] {
            m_message = message;
            Finish(kResultFailed);
        });
        return;
    }
    PostToUiThread([this, uid, url] {
        m_uid = uid;
        m_imageName = MakeNetImageName(url, kQrcodeImagePrefix);
    });
    FetchNetImage(m_image, url, kQrcodeImagePrefix);
}

void GeneralQrcodeForm::OnNetImageLoaded(CControlUI *control, bool)
{
    if (control != m_image)
        return;
    m_image->SetBkImage(QStringLiteral("file='") + m_imageName + QStringLiteral("' ")
                        + QStringLiteral("interpolation") + QStringLiteral("='NearestNeighbor'"));
    m_loading->SetVisible(false);
    m_image->SetVisible(true);
    if (!SetTimer(kPollTimer, kPollMs))
        Finish(kResultFailed);
}

bool GeneralQrcodeForm::OnTimer(UINT id)
{
    if (id != kPollTimer)
        return BaseForm::OnTimer(id);
    if (m_pollBusy.exchange(true))
        return true;
    qbase::LogPrintHooked(14, kQrcodeSource, __LINE__, "polling once");
    // The uid is copied here, on the UI thread, so that a Refresh meanwhile cannot change it
    // under the poll.
    PostToNetThread([this, uid = m_uid] { Poll(uid); });
    return true;
}

void GeneralQrcodeForm::Poll(const std::string &uid)
{
    Outcome outcome;
    outcome.uid = uid;
    outcome.goOn = m_config.poll(uid, outcome.status, outcome.message);
    PostToUiThread([this, outcome] { OnOutcome(outcome); });
    m_pollBusy.exchange(false);
}

void GeneralQrcodeForm::OnOutcome(const Outcome &outcome)
{
    if (outcome.uid != m_uid)
        return;
    if (!outcome.goOn)
        KillTimer(kPollTimer);
    m_message = outcome.message;
    switch (outcome.status) {
    case kScanned:
        m_refresh->SetVisible(true);
        SetDescription(QStringLiteral("扫码成功，请到APP操作"));
        break;
    case kSucceeded:
        Finish(kResultSucceeded);
        break;
    case kFailed:
    case kError:
        Finish(kResultFailed);
        break;
    case kExpired:
        m_refresh->SetVisible(true);
        SetDescription(QStringLiteral("二维码已过期，请点击刷新"));
        break;
    case kNothingNew:
        break;
    }
}

void GeneralQrcodeForm::SetDescription(const QString &text)
{
    m_description->SetText(text);
    m_description->NeedParentUpdate();
}

void GeneralQrcodeForm::Finish(int result)
{
    m_result = result;
    CloseForm(1);
}
