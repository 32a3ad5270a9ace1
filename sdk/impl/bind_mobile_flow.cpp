#include "bind_mobile_flow.h"

#include "bind_mobile_impl.h"
#include "bind_mobile_module.h"
#include "init_parameters.h"
#include "mobile_login_update_impl.h"
#include "qlog.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_interface.h"

namespace {
constexpr char kCoreBindMobileSource[] = "impl\\bind_mobile_impl";
}

BindMobileImpl &BindMobileImpl::GetInstance()
{
    static BindMobileImpl instance;
    return instance;
}

BindMobileImpl::BindMobileImpl()
    : m_module(CreateBindMobileModule(this, kCoreBindMobileSource))
{}

BindMobileImpl::~BindMobileImpl()
{
    TolvBindMobileImpl::Release(m_module);
}

void BindMobileImpl::Report(int code, int bind_status)
{
    if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
        callback->onBindMobileFinish(code, bind_status);
}

void BindMobileImpl::StartBind(int type, const char *user_id, const char *chl_verify_str,
                               const char *role_id, const char *host_id,
                               const char *forceupdate_ticket)
{
    if (!m_module) {
        qbase::LogPrintHooked(6, kCoreBindMobileSource, __LINE__, "bindmobile instance null");
        Report(999, 0);
        return;
    }
    if (m_showing) {
        qbase::LogPrintHooked(6, kCoreBindMobileSource, __LINE__, "bindform is showing");
        Report(999, 0);
        return;
    }
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(6, kCoreBindMobileSource, __LINE__, "not logged");
        Report(2, 0);
        return;
    }
    if (type < Tolv::kSceneVerify || type > Tolv::kSceneForceUpdate) {
        Report(999, 0);
        return;
    }
    const std::string channel = GetInitParameters().channel;
    Tolv::BindMobileOpenParams params;
    params.user_id = user_id;
    params.chl_verify_str = chl_verify_str;
    params.login_channel = user.login_channel.c_str();
    params.app_channel = channel.c_str();
    params.role_id = role_id;
    params.host_id = host_id;
    params.forceupdate_ticket = forceupdate_ticket;
    params.skip_delay = 15;
    params.face_verify_available = FaceDetectImpl::GetInstance().IsEnabled();
    const std::uintptr_t owner = CTolvImp::GetInstance().FindGameMainWindow();
    m_showing = true;
    m_module->Open(owner, type, params);
}

void BindMobileImpl::OnFinish(std::int32_t code, std::int32_t bind_status)
{
    qbase::LogPrintHooked(8, kCoreBindMobileSource, __LINE__,
                          "bind mobile finish, code=%d, bind_status=%d", code, bind_status);
    m_showing = false;
    Report(code, bind_status);
    if (code == 0)
        MobileLoginUpdateImpl::GetInstance().QueryCurrentUserInfo(nullptr);
}

void BindMobileImpl::StartFaceVerify(void *context, const char *scene, FaceVerifyDone done)
{
    m_faceContext = context;
    m_faceDone = done;
    FaceDetectImpl::Request request;
    request.parent = CTolvImp::GetInstance().FindGameMainWindow();
    request.scene = scene ? scene : "";
    request.delegate = this;
    if (FaceDetectImpl::GetInstance().StartDetect(request))
        return;
    qbase::LogPrintHooked(6, kCoreBindMobileSource, __LINE__, "face detect start failed");
    if (done)
        done(context, 1, "face detect start failed", "");
}

void BindMobileImpl::OnFaceDetectResult(int code, const std::string &message,
                                        const std::string &ticket)
{
    if (m_faceContext && m_faceDone)
        m_faceDone(m_faceContext, code, message.c_str(), ticket.c_str());
}
