// Installs the compliance flows into the core, which sits below this library and reaches them
// only through what is installed here: the anti-addiction manager, the mobile-login guide of a
// check-enter, the bind-mobile flow and the face verification.
#include "aas_mgr.h"
#include "bind_mobile_flow.h"
#include "face_detect_impl.h"
#include "mobile_login_update_impl.h"
#include "tolv_imp.h"

namespace {

Tolv::AAS::AASMgr *Manager()
{
    return Tolv::AAS::AASMgr::GetInstance();
}

void WireAntiAddiction(CTolvImp &core)
{
    core.SetAasManager(Tolv::AAS::AASMgr::GetInstance());
    core.SetCheckEnterGuide([](std::function<void()> closed) {
        return MobileLoginUpdateImpl::GetInstance().Start(std::move(closed));
    });
    CTolvImp::ComplianceEntries entries;
    entries.bindMobile = [](int scene, const char *user_id, const char *chl_verify_str,
                            const char *role_id, const char *host_id,
                            const char *forceupdate_ticket) {
        BindMobileImpl::GetInstance().StartBind(scene, user_id, chl_verify_str, role_id, host_id,
                                                forceupdate_ticket);
    };
    entries.enableFaceDetect = [] { FaceDetectImpl::GetInstance().Enable(); };
    entries.finishFaceDetect = [](int code, const std::string &message,
                                  const std::string &ticket) {
        FaceDetectImpl::GetInstance().DetectFinish(code, message, ticket);
    };
    entries.releaseFaceDetect = [] { FaceDetectImpl::GetInstance().Release(); };
    core.SetComplianceEntries(std::move(entries));
}

const bool kAasWired = [] {
    CTolvImp::SetUiWiring(&WireAntiAddiction);
    return true;
}();

} // namespace
