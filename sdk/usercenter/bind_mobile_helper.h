// The user centre's host of the bind-mobile module: it opens the bind window with a user ticket
// and answers the window's calls (its end, a new binding, the related-login switch and face
// verification). Everything runs on the UI thread except the two requests, which run on the
// user centre's net thread.
#pragma once

#include "face_detect_impl.h"
#include "tolv_bind_mobile.h"

#include <functional>
#include <string>

class UserCenterForm;
class QueryUserInfoResponse;
class UserTicketResponse;
class MobileUpdateRelatedStatusResponse;

class BindMobileHelper : public Tolv::TolvBindMobileCallback, public FaceDetectImpl::Delegate
{
public:
    BindMobileHelper() = default;
    ~BindMobileHelper();
    BindMobileHelper(const BindMobileHelper &) = delete;
    BindMobileHelper &operator=(const BindMobileHelper &) = delete;

    // Makes and initialises the module once the user centre knows its user and device.
    void Init(UserCenterForm *form);
    // For the entry "bind_mobile": the shade, then the ticket on the net thread.
    void StartBind();

    void OnFinish(std::int32_t code, std::int32_t bind_status) override;
    void OnBoundMobile(const char *masked_mobile) override;
    void RequestLoginSwitch(void *context, std::int32_t turn_on, LoginSwitchDone done) override;
    void StartFaceVerify(void *context, const char *scene, FaceVerifyDone done) override;
    void OnFaceDetectResult(int code, const std::string &message,
                            const std::string &extra) override;

    bool IsLoginInvalid() const { return m_loginInvalid; }

private:
    void RequestTicket(const std::string &device_id, const std::string &user_id,
                       const std::string &token);
    void OnUserTicket(const UserTicketResponse &reply);
    // Asks whether to turn the related login off; `answered` gets the choice later.
    void ConfirmCloseRelatedLogin(std::function<void(bool confirmed)> answered);
    void SendLoginSwitch(int status);
    void RequestUpdateRlStatus(const std::string &device_id, const std::string &token,
                               int status);
    void OnUpdateRlStatusResult(const MobileUpdateRelatedStatusResponse &reply);
    void OnUserInfoRefreshed(const QueryUserInfoResponse &result);
    void ReportLoginSwitch(int code, const std::string &message, int state);

    UserCenterForm *m_form = nullptr;
    Tolv::ITolvBindMobile *m_module = nullptr;
    void *m_userData = nullptr;
    LoginSwitchDone m_rlStatusCallback = nullptr;
    FaceVerifyDone m_faceCallback = nullptr;
    bool m_loginInvalid = false;
};
