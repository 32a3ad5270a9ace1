#include "login_dispatch.h"

LoginRoute LoginDispatch::Next(bool from_switch_account, bool has_token, bool skip_sso)
{
    if (from_switch_account || !has_token)
        return LoginRoute::Window;
    const bool silent = m_firstLogin || !skip_sso;
    m_firstLogin = false;
    return silent ? LoginRoute::Silent : LoginRoute::Window;
}
