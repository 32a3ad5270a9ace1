// The basic device values the feedback pages get in their address; a derived generator may
// replace any of them. Used as a local object.
#pragma once

#include <string>

namespace feedback {

class FBInfoGenerator
{
public:
    virtual std::string GetJsEnv() { return "fb_windows_1"; }
    virtual std::string GetScreenSize() { return {}; }
    virtual std::string GetAppVersionCode() { return {}; }
    virtual std::string GetSystemType() { return "pc"; }
    // The kernel release as major.minor ("6.1"); empty when it cannot be read.
    virtual std::string GetSystemVersion();
};

inline constexpr char kFeedbackSdkVersion[] = "1.2.1";

} // namespace feedback
