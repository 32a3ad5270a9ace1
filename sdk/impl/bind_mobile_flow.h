// BindMobileImpl: the core's side of the game's BindMobile. It owns one bind-mobile module,
// opens its window over the game's window for the scene the game asks for, reports the window's
// result to the game (slot 13) and refreshes the user's mobile fields after a success, and runs
// the window's face verifications through the face verification flow. UI thread only.
#pragma once

#include "face_detect_impl.h"
#include "tolv_bind_mobile.h"

class BindMobileImpl : public Tolv::TolvBindMobileCallback, public FaceDetectImpl::Delegate
{
public:
    static BindMobileImpl &GetInstance();

    // Behind the export BindMobile. Refusals reach slot 13 at once: (999, 0) without a module,
    // while its window is open ("bindform is showing", the open window staying in charge) and
    // for a type outside 1-4; (2, 0) without a signed-in user. Null texts are passed on as none.
    void StartBind(int type, const char *user_id, const char *chl_verify_str, const char *role_id,
                   const char *host_id, const char *forceupdate_ticket);

    // Tolv::TolvBindMobileCallback: the window's result, and its face verification.
    void OnFinish(std::int32_t code, std::int32_t bind_status) override;
    void OnBoundMobile(const char *) override {}
    void RequestLoginSwitch(void *, std::int32_t, LoginSwitchDone) override {}
    void StartFaceVerify(void *context, const char *scene, FaceVerifyDone done) override;

    // FaceDetectImpl::Delegate
    void OnFaceDetectResult(int code, const std::string &message,
                            const std::string &ticket) override;

private:
    BindMobileImpl();
    ~BindMobileImpl();

    // Slot 13 with the result.
    static void Report(int code, int bind_status);

    Tolv::ITolvBindMobile *m_module = nullptr;
    bool m_showing = false;
    void *m_faceContext = nullptr;
    FaceVerifyDone m_faceDone = nullptr;
};
