// Where a login call leads: the login window, or the silent Corvanet sign-in with the game's
// single-sign-on token. The first login of the process that finds a token always signs in
// silently; after it, the skip-SSO option sends logins to the window. A switch of account
// always opens the window.
#pragma once

enum class LoginRoute { Window, Silent };

class LoginDispatch
{
public:
    // The route of one login; a login that finds a token (and is no switch) uses up the first
    // login.
    LoginRoute Next(bool from_switch_account, bool has_token, bool skip_sso);

private:
    bool m_firstLogin = true;
};
