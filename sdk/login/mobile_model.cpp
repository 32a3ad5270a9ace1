#include "mobile_model.h"

#include "input_check.h"
#include "login_source.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "request_builders.h"
#include "text_convert.h"
#include "tolv_imp.h"
#include "vocabulary.h"

#include <json/json.h>

#include <utility>

namespace Tolv::Login::Mobile {

namespace {

constexpr int kMobileKind = 7;
constexpr int kMobile2Kind = 14;

// The device of the request, or the record's failure (code -1, the core's text) without one.
template<typename Record>
bool GetDevice(Device &device, Record &result, const char *failure = "init device failed")
{
    std::string error;
    if (CTolvImp::GetInstance().GetDeviceInfo(device, error, true))
        return true;
    qbase::LogPrintHooked(8, login_log::kMobileLoginUi, __LINE__, "%s", failure);
    result.code = -1;
    result.message = error;
    return false;
}

template<typename Record, typename Reply>
void TakeReply(Record &result, Reply &&reply)
{
    result.code = reply.code;
    result.message = reply.reason;
    result.response = std::forward<Reply>(reply);
}

// The "channel_login_flow" steps of a sign-in attempt.
void RecordAttemptStart(int kind)
{
    MCountImpl::GetInstance().RecordEvent("login_spec_type_start", LoginTypeName(kind), "0", "",
                                          "", "0");
}

void RecordAttemptDone(int kind, int code)
{
    if (code != 0)
        MCountImpl::GetInstance().RecordEvent("login_spec_type_done", LoginTypeName(kind), "0",
                                              "1", std::to_string(code), "10");
    else
        MCountImpl::GetInstance().RecordEvent("login_spec_type_done", LoginTypeName(kind), "0",
                                              "0", "0", "0");
}

bool Refuse(const InputCheckResult &check, std::string &message)
{
    if (check.status == 1)
        return true;
    message = WStringToUtf8(check.message);
    return false;
}

} // namespace

bool Model::CheckMobile(std::string &message)
{
    mobile_ = TrimCopy(mobile_);
    InputCheckResult check;
    CheckMobileInput(check, Utf8ToWString(mobile_));
    return Refuse(check, message);
}

bool Model::CheckPassword(std::string &message) const
{
    InputCheckResult check;
    CheckPasswordInput(check, Utf8ToWString(password_));
    return Refuse(check, message);
}

bool Model::CheckSmsCode(std::string &message) const
{
    InputCheckResult check;
    CheckSmsCodeInput(check, Utf8ToWString(smsCode_));
    return Refuse(check, message);
}

void Model::Post(Task task)
{
    if (poster_ && task)
        poster_(std::move(task));
}

std::string Model::UpSmsValue(bool ticket) const
{
    if (needCode_)
        return {};
    return ticket ? upsmsTicket_ : upContent_;
}

void Model::CheckLoginMethods(Completion<bool> done)
{
    Post([this, done = std::move(done)] {
        LoginMethodsResponse methods;
        std::string error;
        bool offered = false;
        if (CTolvImp::GetInstance().GetLoginMethods(methods, error)) {
            bool mobile2 = false;
            for (const LoginMethodsEntrance &entrance : methods.entrances) {
                offered = offered || entrance.type == kMobileKind;
                mobile2 = mobile2 || entrance.type == kMobile2Kind;
            }
            if (!offered && mobile2) {
                useMobile2_ = true;
                offered = true;
            }
        }
        if (done)
            done(offered);
    });
}

void Model::GetCountryList(Completion<TCountryListRes> done)
{
    Post([done = std::move(done)] {
        TCountryListRes result;
        LoginMethodsResponse methods;
        std::string error;
        if (!CTolvImp::GetInstance().GetLoginMethods(methods, error)) {
            result.code = 0;
            result.message = error;
        } else if (auto found = methods.configs.find("7"); found == methods.configs.end()) {
            result.code = 0;
            result.message = "mobile login not support";
        } else {
            Json::Value list(Json::arrayValue);
            for (const auto &[code, name] : found->second.country_codes.list) {
                Json::Value entry(Json::arrayValue);
                entry.append(code);
                entry.append(name);
                list.append(std::move(entry));
            }
            result.code = 1;
            result.message = JsonToString(list);
        }
        if (done)
            done(std::move(result));
    });
}

void Model::GetUserInfo(Completion<TUserInfoRes> done)
{
    Post([this, done = std::move(done)] {
        TUserInfoRes result;
        Device device;
        if (GetDevice(device, result, "DoGetUserInfo init device failed")) {
            MobileUserInfoResponse reply;
            RequestUsersLoginMobileUserInfo(reply, device.id, mobile_);
            TakeReply(result, std::move(reply));
        }
        if (done)
            done(std::move(result));
    });
}

void Model::GetSms(Completion<TGetSmsRes> done)
{
    Post([this, done = std::move(done)] {
        TGetSmsRes result;
        Device device;
        if (GetDevice(device, result)) {
            MobileLoginGetSmsResponse reply;
            if (useMobile2_)
                RequestUsersLoginMobile2SendVerifySms(reply, device.id, mobile_);
            else
                RequestUsersLoginMobileGetSms(reply, device.id, mobile_);
            TakeReply(result, std::move(reply));
        }
        if (done)
            done(std::move(result));
    });
}

void Model::GetSms2(Completion<TGetSms2Res> done)
{
    Post([this, done = std::move(done)] {
        TGetSms2Res result;
        Device device;
        if (GetDevice(device, result)) {
            MobileLoginGetSms2Response reply;
            RequestUsersLoginMobileGetSms2(reply, device.id, user_.id, user_.token);
            TakeReply(result, std::move(reply));
        }
        if (done)
            done(std::move(result));
    });
}

void Model::PwdLogin(Completion<TPwdLoginRes> done)
{
    Post([this, done = std::move(done)] {
        TPwdLoginRes result;
        Device device;
        if (GetDevice(device, result)) {
            RecordAttemptStart(kMobileKind);
            MobileLoginVerifyPwdResponse reply;
            RequestUsersLoginMobileVerifyPwd(reply, device.id, mobile_, password_);
            if (reply.code == 0) {
                user_ = reply.user;
                verifyStatus_ = reply.verify_status;
            }
            TakeReply(result, std::move(reply));
            RecordAttemptDone(kMobileKind, result.code);
        }
        if (done)
            done(std::move(result));
    });
}

void Model::SetPwd(Completion<TSetPwdRes> done)
{
    Post([this, done = std::move(done)] {
        TSetPwdRes result;
        Device device;
        if (GetDevice(device, result)) {
            MobileLoginSetPwdResponse reply;
            RequestUsersLoginMobileSetPwd(reply, device.id, user_.token, password_);
            result.code = reply.code;
            result.message = reply.reason;
        }
        if (done)
            done(std::move(result));
    });
}

void Model::RunFinish(TSmsLoginRes &result, const std::string &deviceId, const std::string &ticket,
                      const std::string &relationId, bool isFromConfirmPage, bool noReuseRemind)
{
    MobileLoginFinishResponse reply;
    RequestUsersLoginMobileFinish(reply, deviceId, ticket, mobile_, relationId, isFromConfirmPage,
                                  isFromConfirmPage && noReuseRemind);
    user_ = reply.user;
    verifyStatus_ = reply.verify_status;
    TakeReply(result, std::move(reply));
}

void Model::SmsLogin(Completion<TSmsLoginRes> done)
{
    Post([this, done = std::move(done)] {
        TSmsLoginRes result;
        Device device;
        if (GetDevice(device, result)) {
            const int kind = useMobile2_ ? kMobile2Kind : kMobileKind;
            RecordAttemptStart(kind);
            if (useMobile2_) {
                MobileLoginFinishResponse reply;
                RequestUsersLoginMobile2LoginBySms(reply, device.id, mobile_, smsCode_,
                                                   UpSmsValue(true));
                if (reply.code == 0)
                    user_ = reply.user;
                TakeReply(result, std::move(reply));
            } else {
                MobileLoginVerifySmsResponse verified;
                RequestUsersLoginMobileVerifySms(verified, device.id, mobile_, smsCode_,
                                                 UpSmsValue(false));
                if (verified.code != 0) {
                    result.code = verified.code;
                    result.message = verified.reason;
                } else {
                    RunFinish(result, device.id, verified.ticket, {}, false, false);
                }
            }
            RecordAttemptDone(kind, result.code);
        }
        if (done)
            done(std::move(result));
    });
}

void Model::SmsRelatedLogin(Completion<TSmsRelatedLoginRes> done)
{
    Post([this, done = std::move(done)] {
        TSmsRelatedLoginRes result;
        Device device;
        if (GetDevice(device, result)) {
            RecordAttemptStart(kMobileKind);
            MobileLoginVerifySmsResponse reply;
            RequestUsersLoginMobileVerifySms(reply, device.id, mobile_, smsCode_,
                                             UpSmsValue(false));
            TakeReply(result, std::move(reply));
            RecordAttemptDone(kMobileKind, result.code);
        }
        if (done)
            done(std::move(result));
    });
}

void Model::Finish(std::string ticket, std::string relationId, bool isFromConfirmPage,
                   bool noReuseRemind, Completion<TSmsLoginRes> done)
{
    Post([this, ticket = std::move(ticket), relationId = std::move(relationId), isFromConfirmPage,
          noReuseRemind, done = std::move(done)] {
        TSmsLoginRes result;
        Device device;
        if (GetDevice(device, result))
            RunFinish(result, device.id, ticket, relationId, isFromConfirmPage, noReuseRemind);
        if (done)
            done(std::move(result));
    });
}

void Model::Sms2Verify(Completion<TSms2VerifyRes> done)
{
    Post([this, done = std::move(done)] {
        TSms2VerifyRes result;
        Device device;
        if (GetDevice(device, result)) {
            MobileLoginVerifySms2Response reply;
            RequestUsersLoginMobileVerifySms2(reply, device.id, user_.id, user_.token, smsCode_,
                                              UpSmsValue(false), 5);
            if (reply.code == 0) {
                user_ = reply.user;
                verifyStatus_ = reply.verify_status;
            }
            TakeReply(result, std::move(reply));
        }
        if (done)
            done(std::move(result));
    });
}

} // namespace Tolv::Login::Mobile
