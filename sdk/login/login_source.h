// The log source names of the login library's files.
#pragma once

namespace login_log {
constexpr const char kLoginForm[] = "form\\login_form";
constexpr const char kPelvLoginModel[] = "form\\login\\pelv_login_model";
} // namespace login_log
