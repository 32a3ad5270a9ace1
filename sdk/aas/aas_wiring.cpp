// Installs the anti-addiction manager's role quit into the core's logout; the core sits below
// this library and reaches the manager only through it.
#include "aas_mgr.h"
#include "tolv_imp.h"

namespace {

void WireAntiAddiction(CTolvImp &core)
{
    core.SetAasRoleQuit([] { Tolv::AAS::AASMgr::GetInstance()->RoleQuit(); });
}

const bool kAasWired = [] {
    CTolvImp::SetUiWiring(&WireAntiAddiction);
    return true;
}();

} // namespace
