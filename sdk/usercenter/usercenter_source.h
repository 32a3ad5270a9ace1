// The log source name of the user centre's files.
#pragma once

namespace usercenter_log {
constexpr const char kUserCenterSource[] = "form\\usercenter_form";
}
