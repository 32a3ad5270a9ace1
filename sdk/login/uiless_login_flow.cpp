// The model steps of the core's window-less sign-ins: one mobile, QR-code and account-system
// model for the process and a token model per sign-in, whose requests run on the core's net
// thread. Every reply is moved
// to the UI thread and handled there; the results go to the core's reporters, a good sign-in to
// the core's finishing.
#include "encoding.h"
#include "login_form.h"
#include "mcount_impl.h"
#include "mobile_login_ui.h"
#include "mobile_model.h"
#include "pelv_login_model.h"
#include "qrcode_login_model.h"
#include "request_builders.h"
#include "system_util.h"
#include "text_convert.h"
#include "toast_form.h"
#include "token_login.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "uiless_login_steps.h"
#include "uiless_rules.h"

#include <json/writer.h>

#include <memory>
#include <mutex>

namespace {

constexpr int kFlowShowNormal = 1;

CTolvImp &FlowCore()
{
    return CTolvImp::GetInstance();
}

void FlowToNetThread(std::function<void()> task)
{
    FlowCore().PostToNetThread(std::move(task));
}

// Runs `handle` with `record` on the UI thread.
template<typename Record, typename Handler>
void FlowOnUiThread(Record record, Handler handle)
{
    FlowCore().PostToUiThread([record = std::move(record), handle = std::move(handle)]() mutable {
        handle(std::move(record));
    });
}

// The question over the game's window, without a nested loop: `answered` gets whether `ok` was
// chosen, later, on the UI thread (never after a release).
void FlowAsk(const std::string &text, const std::string &cancel, const std::string &ok,
             std::function<void(bool confirmed)> answered)
{
    FlowCore().ShowConfirmBox(Utf8ToWString(text), Utf8ToWString(cancel), Utf8ToWString(ok),
                              std::move(answered));
}

std::string FlowCompactJson(const Json::Value &value)
{
    return Json::FastWriter().write(value);
}

class UiLessLoginFlow : public UiLessLoginSteps
{
public:
    UiLessLoginFlow()
    {
        m_mobile.SetPoster(&FlowToNetThread);
        m_qrcode.SetExecutor(&FlowToNetThread);
        m_pelv.SetExecutor(&FlowToNetThread);
    }

    void MobileLogin(int step, const std::string &text1, const std::string &text2, bool remember,
                     bool need_code) override
    {
        m_mobile.CheckLoginMethods([=](bool offered) {
            FlowOnUiThread(offered, [=](bool available) {
                if (!available)
                    FlowCore().ReportMobileLoginResult(step, 2, "mobile login not support", true);
                else
                    RunMobileLoginStep(step, text1, text2, remember, need_code);
            });
        });
    }

    void QrCodeLogin(int step, const std::string &uuid) override
    {
        m_qrcode.IsQrCodeLoginOffered([=](bool offered) {
            FlowOnUiThread(offered, [=](bool available) {
                if (!available)
                    FlowCore().ReportQrCodeLoginResult(step, 2, "qrcode login not support");
                else
                    StartLogin(step, uuid);
            });
        });
    }

    void PelvLogin(const std::string &account, const std::string &password,
                   const std::string &extra, bool remember) override
    {
        FlowToNetThread([=] {
            FlowOnUiThread(Tolv::Login::Pelv::Model::CheckLoginAllowed(), [=](bool available) {
                if (!available)
                    FlowCore().ReportPelvLoginResult(2, "pelv login not support");
                else
                    RunPelvLoginStep(account, password, extra, remember);
            });
        });
    }

    void TokenLogin(const User &account, const std::string &code) override
    {
        StartTokenModel(account, code,
                        [this, account](Tolv::Login::Token::Model::TTokenLoginRes reply) {
                            OnTokenReply(reply, account, false, {});
                        });
    }

    void UidLogin(const User &account, const std::string &code,
                  const std::string &platform) override
    {
        StartTokenModel(account, code,
                        [this, account, platform](Tolv::Login::Token::Model::TTokenLoginRes reply) {
                            OnTokenReply(reply, account, true, platform);
                        });
    }

    void ShowLoginWindowWithAccount(bool enable_parent, int style, const std::string &uid) override
    {
        if (LoginForm *form = OpenLoginWindow(enable_parent, style))
            form->SetTokenLoginUserId(uid);
    }

    void ShowPlatformSelection(bool enable_parent, int style, const User &user,
                               PlatformChosen done) override
    {
        if (LoginForm *form = OpenLoginWindow(enable_parent, style))
            form->SetPendingPlatformRequest(user, std::move(done));
    }

    void ShowToast(const std::string &text) override
    {
        ToastForm::Open(FlowCore().FindGameMainWindow(),
                        (FlowCore().GetFormStyle() & BaseForm::kFlagChildWindow) != 0,
                        QString::fromStdString(text));
    }

private:
    using MobileModel = Tolv::Login::Mobile::Model;
    using QrModel = Tolv::Login::QrCode::Model;
    using TokenModel = Tolv::Login::Token::Model;

    // A new login window through the core, unless one of the core's windows is shown.
    static LoginForm *OpenLoginWindow(bool enable_parent, int style)
    {
        if (FlowCore().IsFormVisible())
            return nullptr;
        FlowCore().ShowLoginWindow(enable_parent, style, false);
        return LoginForm::Current();
    }

    // ---- mobile ----

    void RunMobileLoginStep(int step, const std::string &text1, const std::string &text2,
                            bool remember, bool need_code)
    {
        CTolvImp &core = FlowCore();
        std::string text;
        switch (step) {
        case 0:
            m_mobile.GetCountryList([](MobileModel::TCountryListRes reply) {
                FlowOnUiThread(std::move(reply), [](MobileModel::TCountryListRes list) {
                    FlowCore().ReportMobileLoginResult(0, list.code == 1 ? 0 : 1, list.message,
                                                       true);
                });
            });
            return;
        case 1: {
            if (text1.empty() || text2.empty()) {
                core.ReportMobileLoginResult(1, 1, "params error", true);
                return;
            }
            if (!core.IsLoginKindOffered(7)) {
                core.ReportMobileLoginResult(1, 1, "orlimar mobile login not support", true);
                return;
            }
            const std::string password = core.DecryptUiLessPassword(text2);
            if (password.empty()) {
                core.ReportMobileLoginResult(1, 1, "decrypt fail", true);
                return;
            }
            m_mobile.SetMobile(text1);
            m_mobile.SetPassword(password);
            if (!m_mobile.CheckMobile(text) || !m_mobile.CheckPassword(text)) {
                core.ReportMobileLoginResult(1, 1, text, true);
                return;
            }
            m_mobile.PwdLogin([this, remember](MobileModel::TPwdLoginRes reply) {
                FlowOnUiThread(std::move(reply), [this, remember](MobileModel::TPwdLoginRes r) {
                    OnMobilePasswordLoginReply(r, remember);
                });
            });
            return;
        }
        case 2:
            if (text1.empty()) {
                core.ReportMobileLoginResult(2, 1, "params error", true);
                return;
            }
            m_mobile.SetMobile(text1);
            if (!m_mobile.CheckMobile(text)) {
                core.ReportMobileLoginResult(2, 1, text, true);
                return;
            }
            m_mobile.GetSms([this](MobileModel::TGetSmsRes reply) {
                FlowOnUiThread(std::move(reply),
                               [this](MobileModel::TGetSmsRes r) { OnMobileGetSmsReply(r); });
            });
            return;
        case 3:
            if (text1.empty() || (need_code && text2.empty())) {
                core.ReportMobileLoginResult(3, 1, "params error", need_code);
                return;
            }
            m_mobile.SetMobile(text1);
            m_mobile.SetSmsCode(text2);
            m_mobile.SetNeedCode(need_code);
            if (!m_mobile.CheckMobile(text) || (need_code && !m_mobile.CheckSmsCode(text))) {
                core.ReportMobileLoginResult(3, 1, text, need_code);
                return;
            }
            m_mobile.SmsLogin([this, remember, need_code](MobileModel::TSmsLoginRes reply) {
                FlowOnUiThread(std::move(reply),
                               [this, remember, need_code](MobileModel::TSmsLoginRes r) {
                                   OnMobileSmsLoginReply(r, remember, need_code);
                               });
            });
            return;
        default:
            return;
        }
    }

    void OnMobileGetSmsReply(const MobileModel::TGetSmsRes &reply)
    {
        if (reply.code == 0) {
            FlowCore().ReportMobileLoginResult(2, 0, reply.message, true);
            return;
        }
        if (reply.code != 1373) {
            HandleMobileLoginFailure(2, reply.code, reply.message);
            return;
        }
        const ReplySms &sms = reply.response.reply_sms;
        const QString content = QString::fromStdString(sms.content);
        const QString number = QString::fromStdString(sms.number);
        QString text;
        QString button;
        if (sms.need_code) {
            const CMobileLoginUI::Texts texts = CMobileLoginUI::GetSmsUpTexts(content, number);
            text = texts.message;
            button = texts.confirm;
        } else {
            m_mobile.SetUpSms(sms.upsms_ticket, sms.content);
            text = CMobileLoginUI::FillSmsUpTips(QString::fromStdString(sms.tips), content, number);
            button = QStringLiteral("已发送");
        }
        FlowCore().ShowLoginNotice(text.toStdString(), button.toStdString());
        FlowCore().ReportMobileLoginResult(2, 4, text.toStdString(), sms.need_code);
    }

    void OnMobilePasswordLoginReply(const MobileModel::TPwdLoginRes &reply, bool remember)
    {
        if (reply.code == 1395) {
            if (FlowCore().IsFormVisible())
                FlowCore().ReportMobileLoginResult(1, 1, reply.message, true);
            else
                HandOverToLoginWindow(1, reply.message, {}, 1, remember, true);
            return;
        }
        if (reply.code != 0) {
            HandleMobileLoginFailure(1, reply.code, reply.message);
            return;
        }
        if (reply.response.verify_status.need_sms == 1 && !FlowCore().IsFormVisible()) {
            HandOverToLoginWindow(2, reply.message, {}, 1, remember, true);
            return;
        }
        FinishMobileReply(1, reply.response.user, reply.response.verify_status, remember, true);
    }

    void OnMobileSmsLoginReply(const MobileModel::TSmsLoginRes &reply, bool remember,
                               bool need_code)
    {
        if (reply.code != 0) {
            HandleMobileLoginFailure(3, reply.code, reply.message);
            return;
        }
        if (reply.response.force_pwd) {
            if (FlowCore().IsFormVisible())
                FlowCore().ReportMobileLoginResult(3, 1, "force set pwd", need_code);
            else
                HandOverToLoginWindow(3, reply.message, {}, 3, remember, need_code);
            return;
        }
        FinishMobileReply(3, reply.response.user, reply.response.verify_status, remember,
                          need_code);
    }

    // The incomplete-account question, then the good sign-in of `step`.
    void FinishMobileReply(int step, const User &user, const VerifyStatus &status, bool remember,
                           bool flag)
    {
        LoginCallbackParams params;
        params.user = user;
        const auto finish = [step, params, remember, flag] {
            FlowCore().FinishUiLessMobileLogin(step, params, remember, flag);
        };
        if (status.need_passwd != 1 && status.need_email != 1 && status.need_real_name != 1) {
            finish();
            return;
        }
        const std::string text
            = "你的账号 " + m_mobile.Mobile() + " 信息尚未完善，请尽快补充完整以保证账号安全。";
        FlowAsk(text, "下次再说", "立刻设置", [this, finish](bool confirmed) {
            if (confirmed)
                OpenMobileAccountPage();
            finish();
        });
    }

    void HandleMobileLoginFailure(int step, int code, const std::string &message)
    {
        const MobileRefusalQuestion question = MobileRefusalQuestionOf(code, m_mobile.Mobile());
        if (!question.asked) {
            FlowCore().ReportMobileLoginResult(step, 1, message, true);
            return;
        }
        FlowAsk(question.text, question.cancel, question.ok,
                [this, step, text = question.text](bool confirmed) {
                    if (confirmed)
                        OpenMobileAccountPage();
                    FlowCore().ReportMobileLoginResult(step, 3, text, true);
                });
    }

    // The login window takes the mobile sign-in over at `kind`; its end finishes `step`.
    void HandOverToLoginWindow(int kind, const std::string &text1, const std::string &text2,
                               int step, bool remember, bool flag)
    {
        LoginForm *form = OpenLoginWindow(FlowCore().GetEnableParent(), FlowCore().GetFormStyle());
        if (!form) {
            FlowCore().ReportMobileLoginResult(step, 1, "user cancel", flag);
            return;
        }
        form->OnLoginFinished(m_mobile, kind, QString::fromStdString(text1),
                              QString::fromStdString(text2),
                              [step, remember, flag](const LoginCallbackParams &params) {
                                  FlowCore().FinishUiLessMobileLogin(step, params, remember, flag);
                              });
    }

    // On the net thread: the service's address of the mobile-account page replaces the kept
    // one; then the kept one opens in the browser, so a refused request opens the previous one.
    void OpenMobileAccountPage()
    {
        FlowToNetThread([this] {
            Device device;
            std::string error;
            if (FlowCore().GetDeviceInfo(device, error, true)) {
                OutgoingResponse reply;
                RequestGamesDevicesOutgoingsMobileWeb(reply, device.id);
                if (reply.code == 0) {
                    std::lock_guard<std::mutex> lock(m_pageLock);
                    m_mobileAccountPage = reply.outgoing.url;
                }
            }
            std::string address;
            {
                std::lock_guard<std::mutex> lock(m_pageLock);
                address = m_mobileAccountPage;
            }
            FlowCore().PostToUiThread(
                [address] { SafeOpenUrl(Utf8ToWString(address), kFlowShowNormal); });
        });
    }

    // ---- QR code ----

    void StartLogin(int step, const std::string &uuid)
    {
        switch (step) {
        case 0: {
            MCountImpl &count = MCountImpl::GetInstance();
            count.ResetTransactionId();
            count.RecordEvent("login_start", "", "", "", "", "");
            count.RecordEvent("login_spec_type_start", "qrcode", "0", "", "", "");
            m_qrcode.CreateQrCode([](QrModel::TCreateQrCodeRes reply) {
                FlowOnUiThread(std::move(reply), [](QrModel::TCreateQrCodeRes created) {
                    Json::Value json(Json::objectValue);
                    json["uuid"] = created.uuid;
                    json["qrcode_hexstring"]
                        = created.code == 0 ? qbase::BinaryToHexString(created.image) : "";
                    json["errmsg"] = created.code == 0 ? "" : created.message;
                    FlowCore().ReportQrCodeLoginResult(0, created.code == 0 ? 0 : 1,
                                                       FlowCompactJson(json));
                });
            });
            return;
        }
        case 1:
            if (uuid.empty()) {
                FlowCore().ReportQrCodeLoginResult(1, 1, "need uuid");
                return;
            }
            m_qrcode.SetUuid(uuid);
            m_qrcode.StartPolling([](QrModel::TPollingQrCodeRes reply) {
                FlowOnUiThread(std::move(reply), &OnQrPollReply);
            });
            return;
        case 2:
            m_qrcode.StopPolling([](bool stopped) {
                FlowOnUiThread(stopped, [](bool cancelled) {
                    FlowCore().ReportQrCodeLoginResult(2, cancelled ? 0 : 1, "");
                });
            });
            return;
        default:
            return;
        }
    }

    static void OnQrPollReply(QrModel::TPollingQrCodeRes reply)
    {
        const bool succeeded = reply.code == 0;
        const QrPollOutcome outcome = QrPollOutcomeOf(succeeded, reply.state);
        if (outcome.deliver) {
            MCountImpl::GetInstance().RecordEvent("login_spec_type_done", "qrcode", "1", "0", "0",
                                                  "0");
            LoginCallbackParams params;
            params.user = std::move(reply.user);
            params.user.user_login_method = 17;
            params.login_mode = 4;
            params.second_value = 1;
            FlowCore().DeliverLoginResult(std::move(params));
            return;
        }
        Json::Value json(Json::objectValue);
        json["uuid"] = reply.uuid;
        if (!succeeded)
            json["errmsg"] = reply.message;
        FlowCore().ReportQrCodeLoginResult(1, outcome.status, FlowCompactJson(json));
    }

    // ---- account system ----

    void RunPelvLoginStep(const std::string &account, const std::string &encrypted,
                          const std::string &extra, bool remember)
    {
        CTolvImp &core = FlowCore();
        if (account.empty() || encrypted.empty()) {
            core.ReportPelvLoginResult(1, "params error");
            return;
        }
        const std::string password = core.DecryptUiLessPassword(encrypted);
        if (password.empty()) {
            core.ReportPelvLoginResult(1, "decrypt fail");
            return;
        }
        m_pelv.SetAccount(account);
        m_pelv.SetPassword(password);
        m_pelv.SetOtpCode(extra);
        std::string text;
        if (!m_pelv.CheckAccount(text) || !m_pelv.CheckPassword(text)) {
            core.ReportPelvLoginResult(1, text);
            return;
        }
        m_pelv.Login([this, remember](Tolv::Login::Pelv::Model::TPelvLoginRes reply) {
            FlowOnUiThread(std::move(reply),
                           [this, remember](Tolv::Login::Pelv::Model::TPelvLoginRes r) {
                               OnPelvLoginReply(r, remember);
                           });
        });
    }

    void OnPelvLoginReply(Tolv::Login::Pelv::Model::TPelvLoginRes &reply, bool remember)
    {
        CTolvImp &core = FlowCore();
        if (reply.code != 0) {
            HandleServiceCode(reply.code);
            core.ReportPelvLoginResult(reply.code == 1412 ? 3 : 1, reply.message);
            return;
        }
        LoginCallbackParams params;
        params.user = std::move(reply.user);
        params.user.user_login_method = 1;
        if (remember) {
            params.user.user_typed_username = m_pelv.Account();
            SaveRecentUser(params.user, true);
        }
        params.second_value = 1;
        core.DeliverLoginResult(std::move(params));
        core.ReportPelvLoginResult(0, "");
    }

    // ---- token and uid ----

    // One token model per sign-in, alive until its reply is handed on: the entries come from
    // the game's thread while an earlier sign-in may still run on the net thread.
    static void StartTokenModel(const User &account, const std::string &code,
                                std::function<void(TokenModel::TTokenLoginRes)> handle)
    {
        const auto model = std::make_shared<TokenModel>();
        model->SetExecutor(&FlowToNetThread);
        model->SetUser(account);
        model->SetOtpCode(code);
        model->Login([model, handle = std::move(handle)](TokenModel::TTokenLoginRes reply) {
            FlowOnUiThread(std::move(reply), handle);
        });
    }

    void OnTokenReply(TokenModel::TTokenLoginRes &reply, const User &account, bool uid_entry,
                      const std::string &platform)
    {
        CTolvImp &core = FlowCore();
        const auto report = [&](int code, const std::string &text) {
            if (uid_entry)
                core.ReportUidLoginResult(code, text, account.id);
            else
                core.ReportTokenLoginResult(code, text);
        };
        const auto finish = [account, uid_entry, platform](const LoginCallbackParams &params) {
            if (uid_entry)
                FlowCore().FinishUiLessUidLogin(params, account.id, platform);
            else
                FlowCore().FinishUiLessTokenLogin(params);
        };
        switch (reply.code) {
        case 0: {
            LoginCallbackParams params;
            params.user = std::move(reply.user);
            finish(params);
            return;
        }
        case 1306: {
            User forgotten = account;
            SaveRecentUser(forgotten, false);
            report(1, reply.message);
            return;
        }
        case 1412:
            report(2, reply.message);
            return;
        case 1340:
        case 1341:
            if (account.user_login_method == 7 && !core.IsFormVisible()) {
                if (LoginForm *form
                    = OpenLoginWindow(core.GetEnableParent(), core.GetFormStyle())) {
                    m_mobile.SetUser(account);
                    form->OnLoginFinished(m_mobile, reply.code == 1340 ? 4 : 5,
                                          QString::fromStdString(reply.message),
                                          QString::fromStdString(account.client_username), finish);
                    return;
                }
            }
            break;
        default:
            break;
        }
        report(1, reply.message);
    }

    MobileModel m_mobile;
    QrModel m_qrcode;
    Tolv::Login::Pelv::Model m_pelv;
    std::mutex m_pageLock;
    std::string m_mobileAccountPage; // guarded by m_pageLock
};

void WireUiLessLogin(CTolvImp &core)
{
    // Lives as long as the process: its models' poll may still run while the library unloads.
    static UiLessLoginFlow *const flow = new UiLessLoginFlow;
    core.SetUiLessLoginSteps(flow);
}

const bool kUiLessWired = [] {
    CTolvImp::SetUiWiring(&WireUiLessLogin);
    return true;
}();

} // namespace
