// Installs the anti-addiction manager's operations into the core (its logout's role quit, the
// user update after the real-name windows and the hand-over of a signed-in user); the core sits
// below this library and reaches the manager only through them.
#include "aas_mgr.h"
#include "tolv_imp.h"

namespace {

Tolv::AAS::AASMgr *Manager()
{
    return Tolv::AAS::AASMgr::GetInstance();
}

void WireAntiAddiction(CTolvImp &core)
{
    CTolvImp::AasOperations operations;
    operations.role_quit = [] { Tolv::AAS::AASMgr::GetInstance()->RoleQuit(); };
    operations.user_info_updated = [](const std::string &uid, bool registered, bool need_aas) {
        Tolv::AAS::AASMgr::GetInstance()->OnUserInfoUpdated(uid.c_str(), registered ? 1 : 0,
                                                             need_aas ? 1 : 0);
    };
    operations.set_user_text = [](const std::string &uid) { Manager()->SetUserText(uid.c_str()); };
    operations.is_launched = [] { return Manager()->IsLaunched(); };
    operations.launch = [](int type, int unrealname_guide, int show_countdown) {
        return Manager()->Launch(type, unrealname_guide, show_countdown);
    };
    operations.set_main_window = [](std::uintptr_t window) { Manager()->SetMainWindow(&window); };
    operations.set_dpi = [](int dpi) { Manager()->SetDpi(dpi); };
    operations.set_realname_verify_info = [](int status, const std::string &text) {
        Manager()->SetRealnameVerifyInfo(status, text.c_str());
    };
    operations.start = [] { Manager()->Start(); };
    operations.stop = [] { Manager()->Stop(); };
    core.SetAasOperations(std::move(operations));
}

const bool kAasWired = [] {
    CTolvImp::SetUiWiring(&WireAntiAddiction);
    return true;
}();

} // namespace
