#include "bind_mobile_helper.h"

#include "bind_mobile_impl.h"
#include "bind_mobile_module.h"
#include "init_parameters.h"
#include "mobile_login_update_impl.h"
#include "notice_wnd.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "usercenter_form.h"
#include "usercenter_source.h"

using usercenter_log::kUserCenterSource;

BindMobileHelper::~BindMobileHelper()
{
    if (m_module)
        TolvBindMobileImpl::Release(m_module);
}

void BindMobileHelper::Init(UserCenterForm *form)
{
    m_form = form;
    m_module = CreateBindMobileModule(this, kUserCenterSource);
}

void BindMobileHelper::StartBind()
{
    m_form->GetFormMask()->SetVisible(true);
    const User &user = m_form->GetUser();
    m_form->PostToNetThread([this, device = m_form->GetDevice().id, id = user.id,
                             token = user.token] { RequestTicket(device, id, token); });
}

void BindMobileHelper::RequestTicket(const std::string &device_id, const std::string &user_id,
                                     const std::string &token)
{
    const UserTicketResponse reply = RequestUsersCreateTicket(device_id, user_id, token);
    m_form->PostToUiThread([this, reply] { OnUserTicket(reply); });
}

void BindMobileHelper::OnUserTicket(const UserTicketResponse &reply)
{
    if (reply.code != 0) {
        m_form->ShowMessage(QString::fromStdString(reply.reason));
        return;
    }
    const User &user = m_form->GetUser();
    // The fourth argument of the game's last CheckEnterWithSn.
    const std::string checkEnterText = CTolvImp::GetInstance().GetCheckEnterUsername();
    const std::string appChannel = GetInitParameters().channel;
    Tolv::BindMobileOpenParams params;
    params.user_id = checkEnterText.c_str();
    params.login_channel = user.login_channel.c_str();
    params.app_channel = appChannel.c_str();
    params.ticket = reply.ticket.c_str();
    params.guide_type = 0;
    params.skip_delay = 15;
    params.from_user_center = 1;
    params.login_switch_state = user.related_login_status;
    params.offer_login_switch = m_form->IsRelatedLoginAllowed();
    params.face_verify_available = FaceDetectImpl::GetInstance().IsEnabled();
    if (m_module)
        m_module->Open(m_form->GetHWND(), Tolv::kSceneStatus, params);
}

void BindMobileHelper::OnFinish(std::int32_t code, std::int32_t)
{
    if (code != 1306 && !m_loginInvalid) {
        m_form->GetFormMask()->SetVisible(false);
        return;
    }
    const auto signOut = [form = m_form] {
        form->CloseWith(UserCenterForm::kBindMobileLogout,
                        [] { CTolvImp::GetInstance().SwitchAccount(); });
    };
    if (m_loginInvalid)
        m_form->ShowMessage(QStringLiteral("登录已失效，请重新登录。"), signOut);
    else
        signOut();
}

void BindMobileHelper::OnBoundMobile(const char *)
{
    if (m_form->GetUser().is_related_mobile_number_login)
        m_loginInvalid = true;
    MobileLoginUpdateImpl::GetInstance().QueryCurrentUserInfo(
        [this](const QueryUserInfoResponse &result) { OnUserInfoRefreshed(result); });
}

void BindMobileHelper::OnUserInfoRefreshed(const QueryUserInfoResponse &result)
{
    if (result.code == 1306)
        m_loginInvalid = true;
    else
        GetCurrentUser(m_form->GetUser());
}

void BindMobileHelper::RequestLoginSwitch(void *context, std::int32_t turn_on,
                                          LoginSwitchDone done)
{
    m_userData = context;
    m_rlStatusCallback = done;
    if (turn_on == 1 || !m_form->GetUser().is_related_mobile_number_login) {
        SendLoginSwitch(turn_on);
        return;
    }
    ConfirmCloseRelatedLogin([this, turn_on](bool confirmed) {
        if (confirmed)
            SendLoginSwitch(turn_on);
        else
            ReportLoginSwitch(0, "", 1);
    });
}

void BindMobileHelper::SendLoginSwitch(int status)
{
    m_form->PostToNetThread([this, device = m_form->GetDevice().id,
                             token = m_form->GetUser().token, status] {
        RequestUpdateRlStatus(device, token, status);
    });
}

void BindMobileHelper::ConfirmCloseRelatedLogin(std::function<void(bool confirmed)> answered)
{
    const QString message
        = QStringLiteral("确定关闭吗？关闭后，后续无法通过%1登录该账号，同时本账号将登录失效，需重新登录进入游戏。")
              .arg(QString::fromStdString(m_form->GetUser().mask_related_mobile));
    m_form->OpenFormNotice(
        {QStringLiteral("提示"), message, QStringLiteral("取消"), QStringLiteral("确定")},
        [answered = std::move(answered)](int result) { answered(result == CNoticeWnd::kOk); });
}

void BindMobileHelper::RequestUpdateRlStatus(const std::string &device_id,
                                             const std::string &token, int status)
{
    MobileUpdateRelatedStatusResponse reply;
    RequestUsersLoginMobileUpdateRlStatus(reply, device_id, token, "user_center", status);
    m_form->PostToUiThread([this, reply] { OnUpdateRlStatusResult(reply); });
}

void BindMobileHelper::OnUpdateRlStatusResult(const MobileUpdateRelatedStatusResponse &reply)
{
    if (reply.code != 0) {
        ReportLoginSwitch(reply.code, reply.reason, -1);
        return;
    }
    const int status = reply.rl_status;
    User &user = m_form->GetUser();
    if (status != -1) {
        user.related_login_status = status;
        UpdateCurrentUserRlStatus(status);
    }
    if (status != 1 && user.is_related_mobile_number_login)
        ReportLoginSwitch(1306, "token invlid, need logout", status);
    else
        ReportLoginSwitch(0, reply.reason, status);
}

void BindMobileHelper::ReportLoginSwitch(int code, const std::string &message, int state)
{
    if (m_userData && m_rlStatusCallback)
        m_rlStatusCallback(m_userData, code, message.c_str(), state);
}

void BindMobileHelper::StartFaceVerify(void *context, const char *scene, FaceVerifyDone done)
{
    m_userData = context;
    m_faceCallback = done;
    FaceDetectImpl::Request request;
    request.parent = m_form->GetHWND();
    request.scene = scene ? scene : "";
    request.delegate = this;
    if (FaceDetectImpl::GetInstance().StartDetect(request))
        return;
    qbase::LogPrintHooked(6, kUserCenterSource, __LINE__, "face detect start failed");
    OnFaceDetectResult(1, "face detect start failed", "");
}

void BindMobileHelper::OnFaceDetectResult(int code, const std::string &message,
                                          const std::string &extra)
{
    if (m_userData && m_faceCallback)
        m_faceCallback(m_userData, code, message.c_str(), extra.c_str());
}
