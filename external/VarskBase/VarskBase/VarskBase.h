// The account SDK as the client binds it: start and stop (`SdkMgr`), the game-side interface
// (`IVarskGamerInterface`) and the callback interface (`IVarskDelgate`).
//
// Results of `sdkInit` arrive through the calling thread's Qt event queue; results of `login`,
// `logout` and `extendFunc` are produced on a thread of the SDK and reach the delegate only from
// `pumpMainThread`, called on the thread that started the operation.
#pragma once

#define VARSK_API __attribute__((visibility("default")))

namespace Varsk {

// Receives the SDK's results. The SDK never deletes it.
class VARSK_API IVarskDelgate
{
public:
    // 0: ready; 101: "VARSK_JF_GAS3_URL" or "APPID" missing.
    virtual void initFinish(int code) = 0;
    // 0: signed in; 1: the remembered account was refused; 2: cancelled or refused;
    // 3: account service unreachable.
    virtual void loginFinish(int code) = 0;
    // 0: signed out.
    virtual void logoutFinish(int code) = 0;
    virtual void switchAccountFinish(int code) = 0;
    // {"methodId", "errCode", "result"} as compact JSON.
    virtual void extendFuncFinish(const char *json) = 0;
    // Not produced by this SDK.
    virtual void payFinish(int code) = 0;
    virtual void exitFinish(int code) = 0;
    virtual void realNameFinish(int code) = 0;
    virtual void bindPhoneFinish(int code) = 0;
    virtual void userCenterClosed(int code) = 0;
    virtual void kickedOut(int code) = 0;
    virtual void noticeReceived(const char *json) = 0;

protected:
    ~IVarskDelgate() = default;
};

using LogHook = void (*)(const char *line);

class VARSK_API IVarskGamerInterface
{
public:
    virtual void setLogHook(LogHook hook) = 0;
    virtual void setDelegate(IVarskDelgate *delegate) = 0;
    virtual void setPropInt(const char *key, int value) = 0;
    // The text stays valid until the next getPropStr of the same key.
    virtual const char *getPropStr(const char *key) = 0;
    virtual void setPropStr(const char *key, const char *value) = 0;
    virtual void sdkInit() = 0;
    virtual void login() = 0;
    virtual bool hasLogin() = 0;
    virtual void logout() = 0;
    virtual void extendFunc(const char *json) = 0;
    virtual void pumpMainThread(double seconds) = 0;
    virtual void release() = 0;
    // `value` points at a C text, or at an int for "tolv_option_open_privacy_service_in_protocol".
    virtual void setOption(const char *key, const void *value) = 0;
    virtual void openUserCenter() = 0;

protected:
    ~IVarskGamerInterface() = default;
};

class VARSK_API SdkMgr
{
public:
    // False when the SDK cannot start. `version` is the caller's interface version.
    static bool init(const char *reserved, const char *version);
    // Null before init or after uninit.
    static IVarskGamerInterface *getInst();
    // Ends the SDK; safe to call again.
    static void uninit();
};

} // namespace Varsk
