// The mobile-login update flow: after check-enter, or when the game asks, the service's guide
// decides whether the player is led to bind or update a mobile number (the bind-mobile module in
// its "LOGINUPDATE" scene) or to sign in with the related number (the related-login guide
// window); the caller's completion runs when the guide is over. It also refreshes the user's
// mobile fields from the service. Requests run on the core's net thread, everything else on the
// UI thread.
#pragma once

#include "account_model.h"
#include "tolv_bind_mobile.h"

#include <functional>
#include <string>

class MobileGuideResponse;

class MobileLoginUpdateImpl : public Tolv::TolvBindMobileCallback
{
public:
    using Completion = std::function<void()>;
    using ResultFunction = std::function<void(const QueryUserInfoResponse &reply)>;
    // Opens the related-login guide window over the game's window with the masked mobile and the
    // guide text (UTF-8); `done` runs once when it is finished. The login library installs it.
    using RelatedLoginGuideShower = std::function<void(const std::string &masked_mobile,
                                                       const std::string &text, Completion done)>;

    static MobileLoginUpdateImpl &GetInstance();

    // Keeps `completion` (replacing a running guide's) and asks the service for the guide, when
    // a user is signed in whose mobile_bind_status is 0 or 1 or whose related_login_status is
    // not 1, and the module exists; false otherwise, and the completion is not called.
    bool Start(Completion completion);
    // Queries the current user's info on the net thread. On the UI thread a success copies
    // related_login_status, mask_related_mobile and mobile_bind_status into the current user
    // (and its stored record, when there is one); then `result`, when given, gets the reply
    // whatever its code.
    void QueryCurrentUserInfo(ResultFunction result);
    void SetRelatedLoginGuideShower(RelatedLoginGuideShower shower);

    // Tolv::TolvBindMobileCallback: the module's end and its new bound number.
    void OnFinish(std::int32_t code, std::int32_t bind_status) override;
    void OnBoundMobile(const char *masked_mobile) override;
    void RequestLoginSwitch(void *, std::int32_t, LoginSwitchDone) override {}
    void StartFaceVerify(void *, const char *, FaceVerifyDone) override {}

    // "<b>" becomes "<b><c 6>" and "</b>" becomes "</c></b>".
    static std::string HighlightBold(std::string text);

private:
    MobileLoginUpdateImpl();
    ~MobileLoginUpdateImpl();

    void RequestGuide();
    void OnGuideReply(const MobileGuideResponse &reply);
    void ShowModule(const MobileGuideResponse &reply);
    void Complete();

    Completion m_completion;
    Tolv::ITolvBindMobile *m_module = nullptr;
    RelatedLoginGuideShower m_showRelatedLoginGuide;
    int m_guideType = 0;
    std::string m_maskedMobile;
};
