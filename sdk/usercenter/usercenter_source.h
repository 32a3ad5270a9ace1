// The log source name of the user centre's files, and the maker's own login channel.
#pragma once

namespace usercenter_log {
constexpr const char kUserCenterSource[] = "form\\usercenter_form";
}

namespace usercenter {
constexpr char kOwnChannel[] = "orlimar";
}
