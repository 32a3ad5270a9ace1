// The log source names of the login library's files.
#pragma once

namespace login_log {
constexpr const char kLoginForm[] = "form\\login_form";
constexpr const char kPelvLoginModel[] = "form\\login\\pelv_login_model";
constexpr const char kMobileLoginUi[] = "form\\mobile_login_ui";
constexpr const char kTokenLogin[] = "form\\login\\token_login";
constexpr const char kThirdPartyWebLoginForm[] = "form\\thirdparty_webview_login_form";
} // namespace login_log
