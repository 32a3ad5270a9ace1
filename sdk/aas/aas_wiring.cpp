// Installs the anti-addiction manager's operations into the core (its logout's role quit, the
// user update after the real-name windows and its release); the core sits below this library
// and reaches the manager only through them.
#include "aas_mgr.h"
#include "tolv_imp.h"

namespace {

void WireAntiAddiction(CTolvImp &core)
{
    CTolvImp::AasOperations operations;
    operations.role_quit = [] { Tolv::AAS::AASMgr::GetInstance()->RoleQuit(); };
    operations.user_info_updated = [](const std::string &uid, bool registered, bool need_aas) {
        Tolv::AAS::AASMgr::GetInstance()->OnUserInfoUpdated(uid.c_str(), registered ? 1 : 0,
                                                             need_aas ? 1 : 0);
    };
    core.SetAasOperations(std::move(operations));
    core.SetAasRelease([] { Tolv::AAS::AASMgr::GetInstance()->Release(); });
}

const bool kAasWired = [] {
    CTolvImp::SetUiWiring(&WireAntiAddiction);
    return true;
}();

} // namespace
