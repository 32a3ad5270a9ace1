// The bind-mobile module as its hosts see it: the module interface, the host's callback
// interface, the two plain records and the scene numbers.
#pragma once

#include <cstdint>

namespace Tolv {

class TolvBindMobileCallback;

// Borrowed for the call to Init.
struct BindMobileInitParams
{
    TolvBindMobileCallback *callback = nullptr; // required
    const char *game_id = nullptr;              // required
    const char *service_url = nullptr;          // null keeps the URL set before
    const char *jf_game_id = nullptr;           // may be empty
    std::int32_t app_mode = 2;                  // 1 in debug mode, 2 otherwise
    std::int32_t test_environment = 0;
};

// Borrowed for the call to Open; null texts read as empty.
struct BindMobileOpenParams
{
    const char *user_id = nullptr;
    const char *chl_verify_str = nullptr;
    const char *login_channel = nullptr;
    const char *app_channel = nullptr;
    const char *role_id = nullptr;
    const char *host_id = nullptr;
    const char *forceupdate_ticket = nullptr;
    const char *ticket = nullptr;
    std::int32_t guide_type = 0;
    std::int32_t skip_delay = 0; // seconds
    const char *guide_text = nullptr;
    std::int32_t from_user_center = 0;
    std::int32_t login_switch_state = 0;
    bool offer_login_switch = false;
    bool face_verify_available = false;
};

enum BindMobileScene : std::int32_t {
    kSceneVerify = 1,
    kSceneUpdate = 2,
    kSceneStatus = 3,
    kSceneForceUpdate = 4,
    kSceneLoginUpdate = 5,
    kSceneUpgradeUpdate = 6,
};

// The scene's name as the module's requests send it; empty for any other number.
const char *BindMobileSceneName(std::int32_t scene);

// Implemented by each host; every operation is called on the window's UI thread.
class TolvBindMobileCallback
{
public:
    // The completion of RequestLoginSwitch: context, code, message, new state.
    using LoginSwitchDone = void (*)(void *context, std::int32_t code, const char *message,
                                     std::int32_t state);
    // The completion of StartFaceVerify: context, code, message, face ticket.
    using FaceVerifyDone = void (*)(void *context, std::int32_t code, const char *message,
                                    const char *ticket);

    // The window's result, once, from its final message.
    virtual void OnFinish(std::int32_t code, std::int32_t bind_status) = 0;
    // A number was linked: its masked wire form.
    virtual void OnBoundMobile(const char *masked_mobile) = 0;
    // The player asked to turn login with the bound number on (1) or off (0).
    virtual void RequestLoginSwitch(void *context, std::int32_t turn_on, LoginSwitchDone done) = 0;
    // Face verification for "unbind_mobile" or "role_upgrade".
    virtual void StartFaceVerify(void *context, const char *scene, FaceVerifyDone done) = 0;

protected:
    ~TolvBindMobileCallback() = default;
};

class ITolvBindMobile
{
public:
    virtual ~ITolvBindMobile() = default;
    // False, nothing stored, when the callback or the game id is missing.
    virtual bool Init(const BindMobileInitParams &params) = 0;
    // Opens the bind window over `owner` with the scene; returns at once.
    virtual void Open(std::uintptr_t owner, std::int32_t scene,
                      const BindMobileOpenParams &params) = 0;
};

} // namespace Tolv
