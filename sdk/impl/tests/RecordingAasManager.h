// An anti-addiction manager for the core's tests: it records what the core tells it.
#pragma once

#include "aas_mgr.h"

#include <functional>
#include <string>
#include <vector>

// Calls that the tests look at are written down as text or counted, the others do nothing. The two
// logs are separate, so order can be compared within `calls` or within `told`, but not between
// them.
class RecordingAasManager : public Tolv::AAS::AASMgr
{
public:
    bool Init(Tolv::AAS::AASCallback *, const char *, const char *, const char *, const char *,
              const char *, const char *) override
    {
        return true;
    }
    void SetMainWindow(const std::uintptr_t *window) override
    {
        // The handle is read through the pointer during the call; a null pointer is recorded as
        // "window 0".
        calls.push_back("window " + std::to_string(window ? *window : 0));
    }
    void SetDpi(int dpi) override { calls.push_back("dpi " + std::to_string(dpi)); }
    void SetRealnameVerifyInfo(int status, const char *) override
    {
        calls.push_back("realname " + std::to_string(status));
    }
    // The uid is appended to a std::string, so it must not be null; the same holds for
    // OnUserInfoUpdated.
    void SetUserText(const char *uid) override { calls.push_back(std::string("user ") + uid); }
    void UpdateAccountPlatform(const char *) override {}
    void UpdateMainHost(const char *) override {}
    void UpdateClientLoginSn(const char *) override {}
    void UpdateTimeTipPosition(int, int, int, int) override {}
    bool Launch(int, int, int) override
    {
        ++launches;
        // Assigns and returns true, so a launch succeeds here and IsLaunched agrees from then on.
        return launched = true;
    }
    bool IsLaunched() override { return launched; }
    void Release() override {}
    void StopAtExit() override {}
    void Start() override { calls.push_back("start"); }
    void Stop() override { calls.push_back("stop"); }
    void QueryRealname(const char *, int) override {}
    void RoleEnter(const char *, const char *, const char *, int, bool, bool, const char *, int,
                   int, const char *) override
    {}
    void RoleQuit() override
    {
        // An empty function is skipped; calling it would throw std::bad_function_call.
        if (roleQuit)
            roleQuit();
    }
    const char *QueryLeftTime() override { return nullptr; }
    void OnUserInfoUpdated(const char *uid, int isRealname, int needAas) override
    {
        // Any non-zero flag becomes 1: uid "1001" with flags 3 and 0 is recorded as "1001:1:0".
        told.push_back(std::string(uid) + (isRealname ? ":1" : ":0") + (needAas ? ":1" : ":0"));
    }
    void SetAutoAlert(bool) override {}
    void ShowTimeoutAlert() override {}
    void CheckEnter(const char *, const char *, const char *, int, const char *) override {}
    void TestAlert(const char *) override {}

    // The manager counts as launched from the start. A test that wants to see a launch sets this
    // to false first and then reads `launches`.
    bool launched = true;
    int launches = 0;
    std::vector<std::string> calls;      // the hand-over of a signed-in user, in order
    std::vector<std::string> told;       // OnUserInfoUpdated as "uid:registered:need_aas"
    std::function<void()> roleQuit;
};
