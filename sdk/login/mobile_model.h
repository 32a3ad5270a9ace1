// The sign-in by mobile number: the inputs of one sign-in (number, password, SMS code, the user
// and verify status of the last good reply, the upstream SMS of the last reply that asked for
// one) and the requests of the mobile login. Every request posts one task through the poster
// that the owner supplies; the task makes sure of the device, sends its request, copies the reply
// into a result record and calls the completion function with it on the poster's thread.
//
// The owner writes the inputs on its own thread and does not change them while a task it started
// is in flight; tasks write user, verifyStatus and useMobile2.
#pragma once

#include "mobile_login_model.h"
#include "user_model.h"

#include <functional>
#include <string>

namespace Tolv::Login::Mobile {

class Model
{
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;
    template<typename Record>
    using Completion = std::function<void(Record)>;

    // Every record starts with code -1 (no request made) and an empty message.
    struct TGetSmsRes
    {
        int code = -1;
        std::string message;
        MobileLoginGetSmsResponse response;
    };
    struct TGetSms2Res
    {
        int code = -1;
        std::string message;
        MobileLoginGetSms2Response response;
    };
    struct TUserInfoRes
    {
        int code = -1;
        std::string message;
        MobileUserInfoResponse response;
    };
    struct TSetPwdRes
    {
        int code = -1;
        std::string message;
    };
    struct TPwdLoginRes
    {
        int code = -1;
        std::string message;
        MobileLoginVerifyPwdResponse response;
    };
    // isRelatedLogin and relatedType are set by whoever finishes a related sign-in.
    struct TSmsLoginRes
    {
        int code = -1;
        std::string message;
        bool isRelatedLogin = false;
        int relatedType = 0;
        MobileLoginFinishResponse response;
    };
    struct TSmsRelatedLoginRes
    {
        int code = -1;
        std::string message;
        MobileLoginVerifySmsResponse response;
    };
    struct TSms2VerifyRes
    {
        int code = -1;
        std::string message;
        MobileLoginVerifySms2Response response;
    };
    // Success is code 1 with the country list as a compact JSON array in message.
    struct TCountryListRes
    {
        int code = -1;
        std::string message;
    };

    void SetMobile(std::string mobile) { mobile_ = std::move(mobile); }
    void SetPassword(std::string password) { password_ = std::move(password); }
    void SetSmsCode(std::string code) { smsCode_ = std::move(code); }
    void SetNeedCode(bool needCode) { needCode_ = needCode; }
    void SetUpSms(std::string ticket, std::string content)
    {
        upsmsTicket_ = std::move(ticket);
        upContent_ = std::move(content);
    }
    void SetUseMobile2(bool use) { useMobile2_ = use; }
    void SetUser(User user) { user_ = std::move(user); }
    void SetVerifyStatus(VerifyStatus status) { verifyStatus_ = std::move(status); }
    // An empty poster makes every request do nothing.
    void SetPoster(Poster poster) { poster_ = std::move(poster); }

    const std::string &Mobile() const { return mobile_; }
    bool NeedCode() const { return needCode_; }
    bool UseMobile2() const { return useMobile2_; }
    const std::string &UpsmsTicket() const { return upsmsTicket_; }
    const std::string &UpContent() const { return upContent_; }
    const User &GetUser() const { return user_; }
    const VerifyStatus &GetVerifyStatus() const { return verifyStatus_; }

    // Trims the number at both ends (blanks and control characters), stores it back and checks
    // it; false with the prompt in UTF-8.
    bool CheckMobile(std::string &message);
    bool CheckPassword(std::string &message) const;
    bool CheckSmsCode(std::string &message) const;

    void CheckLoginMethods(Completion<bool> done);
    void GetCountryList(Completion<TCountryListRes> done);
    void GetUserInfo(Completion<TUserInfoRes> done);
    void GetSms(Completion<TGetSmsRes> done);
    void GetSms2(Completion<TGetSms2Res> done);
    void PwdLogin(Completion<TPwdLoginRes> done);
    void SetPwd(Completion<TSetPwdRes> done);
    void SmsLogin(Completion<TSmsLoginRes> done);
    void SmsRelatedLogin(Completion<TSmsRelatedLoginRes> done);
    void Finish(std::string ticket, std::string relationId, bool isFromConfirmPage,
                bool noReuseRemind, Completion<TSmsLoginRes> done);
    void Sms2Verify(Completion<TSms2VerifyRes> done);

private:
    void Post(Task task);
    // The value sent for the upstream SMS: nothing while a code is expected.
    std::string UpSmsValue(bool ticket) const;
    void RunFinish(TSmsLoginRes &result, const std::string &deviceId, const std::string &ticket,
                   const std::string &relationId, bool isFromConfirmPage, bool noReuseRemind);

    bool useMobile2_ = false;
    std::string mobile_;
    std::string password_;
    std::string smsCode_;
    User user_;
    VerifyStatus verifyStatus_;
    bool needCode_ = true;
    std::string upsmsTicket_;
    std::string upContent_;
    Poster poster_;
};

} // namespace Tolv::Login::Mobile
