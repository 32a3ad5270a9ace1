// The library's one core object: initialisation and release, options, the callback object and
// the roads of work to the UI, net and database threads. It is a static object that lives as
// long as the library is loaded, and the storage layer's host.
#pragma once

#include "aas_mgr.h"
#include "age_tips_helper.h"
#include "carrier.h"
#include "login_dispatch.h"
#include "pay_branch.h"
#include "option_store.h"
#include "session_caches.h"
#include "session_types.h"
#include "storage_host.h"
#include "tolv_interface.h"
#include "storage_question.h"
#include "ui_worker_form.h"

#include <json/value.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Tolv {
class ApiCallBack;
}
class StorePurchaseBinding;
struct OptionRow;
struct OptionValue;
class TolvTextTranslator;
class UiLessLoginSteps;
class WinEventHookRegistry;
namespace Tolv_DuiLib {
class CWindowWnd;
class ITextTranslator;
}

class CTolvImp : public StorageHost
{
public:
    using LogHook = void (*)(const char *line);
    // Shows the web verification window (two-step when the ticket is not empty); false when
    // it cannot be shown.
    using WebVerifyShower = std::function<bool(const std::u16string &url, const std::string &ticket)>;
    // Whether the player confirmed the confirmation box.
    using ConfirmAnswer = std::function<void(bool confirmed)>;
    // Opens the confirmation box ("提示" over the game's window, which it disables while open):
    // message, cancel text (empty: one button), confirm text. It returns at once; the answer
    // comes once, when the box ends (false at once when it cannot be made).
    using NoticeOperation
        = std::function<void(const std::u16string &message, const std::u16string &cancel,
                             const std::u16string &confirm, ConfirmAnswer answered)>;

    // The text option under which init keeps the jfGameId.
    static constexpr const char kJfGameIdKey[] = "__billing_game_id";

    static CTolvImp &GetInstance();

    // A window library's wiring: it installs the windows into the replaceable operations
    // below. Each window library sets its own when the library loads (a few at most); Init runs
    // them, in that order, once the UI thread is known.
    using UiWiring = void (*)(CTolvImp &core);
    static void SetUiWiring(UiWiring wiring);

    bool Init(const char *game_id, const char *device_unique_id, const char *channel,
              const char *reserved, const char *billing_game_id, Tolv::ApiCallBack *callback,
              int debug);
    void Release();
    void SetOption(const char *key, const void *value);
    void SetLogHook(LogHook hook);
    Tolv::ApiCallBack *GetCallback() const { return m_callback; }
    bool InitDatabase();

    // Runs `task` later on the game's UI thread; false (dropped) without a worker window.
    bool PostToUiThread(std::function<void()> task) override;
    // Runs `task` later on "TOLV_NET_THREAD"; false (dropped, logged) when it does not run.
    bool PostToNetThread(std::function<void()> task);
    // Runs `operation` on "TOLV_DB_THREAD" and waits; false at once when that thread does not
    // run (on that thread itself it runs at once). While it answers false, the storage question
    // asks the player whether to try again (see StorageQuestion).
    bool RunOnDbThread(std::function<bool()> operation) override;

    // On the UI thread, for the web-verification hand-off: shows the verification window
    // through the installed operation; false when none is installed or it fails, which ends the
    // hand-off's wait at once with an empty result.
    bool ShowWebVerify(const std::u16string &url, const std::string &ticket);
    void SetWebVerifyShower(WebVerifyShower shower);
    // Init's probe of the web-view helper (installed by the windows): unless the option
    // "tolv_option_web_verify_is_outer_browser_open" is 1 already, a false result sets it to 1,
    // so that requests ask the service for verification in the system browser.
    using WebViewProbe = std::function<bool()>;
    void SetWebViewProbe(WebViewProbe probe);

    void SetSoundVolume(float volume);
    // The skin: type 0 the built-in one, 1 a folder, 2 a ZIP file; a folder or file that fails the
    // skin check leaves the built-in skin. The choice and its log text are kept for init's
    // "load_skin" record and the login's log line.
    void SetResPath(int type, const char *path);
    struct SkinSelection
    {
        int type = 0;        // 0 until SetResPath is called
        std::string version; // "45" once SetResPath was called
        std::string log;     // the SetResPath log text
        bool loaded = true;  // false once a chosen skin was refused
        int code = 0;
    };
    SkinSelection GetSkinSelection() const;
    bool LoadBuiltInSkin();
    void LoadSkinZipFile(const std::string &path);

    bool CheckRepairStatus(int value);
    bool MarkContentCorrupt(int type, const char *path);

    // Whether the calling thread is the game's UI thread (the one that called Init).
    static bool IsOnUiThread();
    // The two posting roads for carriers; false (carrier released unrun) when refused.
    bool PostCarrierToUiThread(Carrier carrier);
    bool PostCarrierToNetThread(Carrier carrier);

    // The session caches (see SessionCaches): a UI-thread caller never waits for another
    // thread's fetch.
    bool GetDeviceInfo(Device &device, std::string &error, bool may_register);
    bool GetGameConfig(GameConfig &config, std::string &error, bool may_request);
    bool GetLoginMethods(LoginMethodsResponse &reply, std::string &error);
    CommonJsonConfigResponse GetCommonJsonConfig();
    const SessionMembers &Session() const { return m_session; }

    // Posts the role synchronisation of the role information to the net thread; false, logged
    // at level 8 (silently for a null text), when it is no role information (RoleInfoRefusal)
    // or cannot be posted.
    bool SetRoleInfo(const char *uid, const char *role_info);
    // On the net thread: uploads the role when `user_id` is the signed-in user's and the device
    // is stored.
    void SyncRole(const std::string &user_id, const Json::Value &role);
    // Whether the description differs from the last one reported; `digest` is the new one.
    bool CheckDeviceInfoChanged(const Device &device,
                                const std::map<std::string, std::string> &description,
                                std::string &digest);
    // On the net thread: reports the device description when it changed; the new digest is
    // stored only after the service accepted the report.
    void ReportDeviceInfo();

    // On the UI thread: with a user signed in, the confirmation box with the text and the one
    // button "确定", then the logout with the game's slot 2; else nothing.
    void ShowMessageAndLogout(const std::string &text);
    // The confirmation box, which the window library installs; none until then.
    void SetNoticeOperation(NoticeOperation notice);

    // The DPI of every window: the forced zoom ("__tolv_option_force_zoom", when not 100) as
    // zoom x 96 / 100 rounded, else the screen's logical DPI; raised to the next of 96, 120, 144,
    // 168, 192 and capped at 192.
    int GetDpi() const;
    // The one window-event hook registry of the library's windows (UI thread; made on first
    // use): in-process owners through their QWindow, others through the X server.
    WinEventHookRegistry &GetWinEventHookHandler();

    // The windows around a signed-in player. The core sits below the windows, so the window
    // libraries install the steps it cannot make itself: opening the user centre, and creating
    // and showing the login window (nothing until one is installed; false when the window could
    // not be made). Each keeps its window in the core's slot of its role.
    using UserCenterOpener = std::function<void(bool enable_parent, int style)>;
    // The login window: created over the game's window, switched into its automatic login with
    // `auto_login`, given the Corvanet name of a switch of account when not empty and the user
    // to sign in again when `relogin_user` has an id, and shown.
    using LoginWindowShower
        = std::function<bool(bool enable_parent, int style, bool auto_login,
                             const std::string &switch_account_name, const User &relogin_user)>;
    using LoginNoticeShower = std::function<void(const std::string &message, const std::string &button)>;
    void SetUserCenterOpener(UserCenterOpener opener);
    void SetLoginWindowShower(LoginWindowShower shower);
    void SetLoginNoticeShower(LoginNoticeShower shower);
    using WelcomeTipShower = std::function<void(const std::string &name, bool child)>;
    void SetWelcomeTipShower(WelcomeTipShower shower);

    // Login methods and documents of the login window (any thread; they may fetch).
    // Whether the login methods offer an entrance of `kind`.
    bool IsLoginKindOffered(int kind);
    // The privacy-agreement address: kind 14's "privacy_agreement" when kind 14 is offered,
    // else the game configuration's privacy address; empty when none.
    std::string GetPrivacyAgreementUrl();
    // The registration-agreement address: kind 14's "reg_agreement" when kind 14 is offered,
    // else the common configuration's; empty when none.
    std::string GetRegisterAgreementUrl();
    // Asks the game to open the protocol (slot 27 with 0 and "").
    void NotifyOpenProtocol();
    // False when the game configuration can be had; otherwise the net thread prepares the
    // configuration again (NetPrepareTask), `then` runs on the UI thread afterwards, and the
    // result is true.
    bool CheckConfig(std::function<void()> then);
    // UI thread: the notice of a failed sign-in (UTF-8 texts) over the game's window, which it
    // disables while open; either button closes it. Nothing until the sign-in windows install it.
    void ShowLoginNotice(const std::string &message, const std::string &button);
    // UI thread: the welcome tip over the game's window for the player's name (UTF-8, may be
    // empty), a child window with `child`. Nothing until the sign-in windows install it.
    void ShowWelcomeTip(const std::string &name, bool child);

    // Behind the export login (auto-login, no switch) and SwitchAccount: the database and the
    // service's configuration are prepared on the net thread first when init left them to the
    // login or the configuration is missing; then Dologin. Always 0.
    int Login(int enable_parent, int style, bool auto_login, bool from_switch_account);
    // Refused ("A form already shown!") while a form of the core is shown; else the login window
    // through the installed operation. In direct channel mode the window stays hidden and no
    // form counts as shown.
    void ShowLoginWindow(bool enable_parent, int style, bool auto_login,
                         bool from_switch_account = false);
    // Every login ends here, from any thread: the result goes to the game's slot 1 on the UI
    // thread; on success the user becomes the current user first.
    void DeliverLoginResult(LoginCallbackParams result);
    // A failed login without a window: logged, shown in a notice for the store's games, then
    // delivered with an empty user.
    void CallbackLoginFailed(int code, const std::string &message);
    // The account system's ticket sign-in, which the login library installs (its account-system
    // model with the net thread as executor): the reply's code, message and user reach `done` on
    // the net thread.
    struct TicketSignInResult
    {
        int code = -1;
        std::string message;
        User user;
    };
    using TicketSignIn = std::function<void(const std::string &ticket, bool remember,
                                            std::function<void(TicketSignInResult)> done)>;
    void SetTicketSignIn(TicketSignIn sign_in);
    // Signs in with a ticket of the account system ("login_start" first). With
    // `report_as_login` an empty ticket ends in CallbackLoginFailed(1, text); without it the
    // game hears (1, text) at slot 22 instead. A refused one reports the codes of its reply code
    // (ReportRefusedTicket). A success is delivered as a login
    // with mode 6 (and, without `report_as_login`, (0, "") at slot 22 after it); with
    // `remember` the request asks the service to remember the account and the user is stored
    // among the remembered accounts under its typed name first. When init left the database to
    // the login ("tolv_option_delay_init_device"), the database is opened first on its thread.
    // Nothing runs until the login library has installed the sign-in.
    void TicketLogin(const std::string &ticket, bool report_as_login, bool remember);
    // Behind the export QuaylightLogin: the silent sign-in through the platform client, which
    // the login library installs.
    using SilentSignIn = std::function<void()>;
    void SetSilentSignIn(SilentSignIn sign_in);
    void QuaylightLogin();
    // The offsets the login-family windows add to their centred position.
    struct LoginFormOffset
    {
        int left = 0;
        int top = 0;
    };
    void SetLoginFormOffset(int left, int top);
    LoginFormOffset GetLoginFormOffset() const;
    // Login style "2" with the auth channel weibo, wechat, qq or corvanet: the login window stays
    // hidden and the channel's sign-in opens at once.
    bool IsDirectChannelMode() const;
    // The one age-tips helper (UI thread).
    AgeTipsHelper &GetAgeTipsHelper() { return m_ageTips; }
    // The paste counter of the login window's edits.
    void CountPaste() { ++m_pasteCount; }
    int PasteCount() const { return m_pasteCount.load(); }

    // Behind the export UserCenter (UI thread): nothing while a form is visible; without a
    // signed-in user the login instead (unless the game comes from the store); else the user
    // centre over the game's window.
    void UserCenter(int enable_parent, int style);
    // Closes the core's windows, ends the online time, clears the user and the automatic token
    // login, tells the game when `need_callback` (slot 2; an empty uid when nobody was signed
    // in), then the anti-addiction manager (its role quit).
    void Logout(bool need_callback);
    // The anti-addiction manager, which the compliance library installs (null until then, and
    // nothing reaches it). The core sits below it and reaches it only through this pointer.
    void SetAasManager(Tolv::AAS::AASMgr *manager) { m_aasManager = manager; }
    Tolv::AAS::AASMgr *GetAasManager() const { return m_aasManager; }
    // The manager's OnUserInfoUpdated.
    void NotifyAasUserInfoUpdated(const std::string &uid, bool registered, bool need_aas);
    // The logout, then a login with the kept enable-parent and style that never signs in
    // silently; a Corvanet user's client user name goes to the new login window.
    void SwitchAccount();
    // For a user with id and token: the logout, then (unless a form is shown) a new login window
    // that signs that user in again.
    void ReloginCurrentUser(bool enable_parent, int style);
    // The user centre's end: logged and reported to the game (slot 15).
    void OnUserCenterClosed(int code);
    // Forgets the visible form and the three payment-window flags, so that the game may open the
    // next window. Every payment window calls it from its final message.
    void ClearPendingLoginFlags();

    // The payment-window flags (UI thread): a pay or cashier window, the QR-code pay window, the
    // period pay window is open.
    enum PayFlag { kPayWindowFlag, kQrPayFlag, kPeriodPayFlag };
    void SetPayFlag(PayFlag flag, bool on) { m_session.pay_form_open[flag] = on; }
    bool GetPayFlag(PayFlag flag) const { return m_session.pay_form_open[flag]; }
    // The core's text translator, handed to the windows' layout builder (UI thread; made on
    // first use).
    Tolv_DuiLib::ITextTranslator *GetTranslator();
    // The language set-up of init: the translator refilled from the local text file or the
    // built-in table, then the translation service asked for a newer table on the net thread.
    void SetUpLanguage(const std::u16string &code);
    // The text table built into the library, also after the service sent a newer one; empty when
    // it is missing.
    static std::string GetDefaultI18nData();
    // The pay library's mode: the option "tolv_option_is_jf_test_env".
    bool IsPayTestEnvironment() const { return GetIntOption("tolv_option_is_jf_test_env") != 0; }
    // Posts to the net thread the cancel of a pay-confirm event: the device (registered when
    // needed), then the cancel request; its reply is not looked at.
    void CancelPayConfirmEvent(const std::string &event_id);
    // The arguments of one pay call; missing texts are empty.
    struct PayAuthRequest
    {
        std::string order_id;
        std::string pay_channel;
        bool enable_parent = false;
        int style = 0;
        bool period_pay = false;
    };
    // The pay entry that a confirmed pay authentication resumes (UI thread): Pay with the
    // request's values, not called by the game, unless another entry is installed (the
    // windows' tests do); an empty operation restores Pay.
    using PayResumer = std::function<void(const PayAuthRequest &request)>;
    void SetPayResumer(PayResumer resumer);
    void ResumePayAfterAuthentication(const PayAuthRequest &request);
    // Posts the refresh of the signed-in user's real-name status to the net thread.
    void PostAasRuleDetailsClosed();

    // The real-name windows, which the compliance windows install (UI thread; UTF-8 texts): the
    // registration window in its mode with the caller's text, the guide with its text, the
    // review reminder with the review page's address, the alert of its kind (non-zero: forced)
    // with its text, the anti-addiction rules with the play time left. Each deletes the earlier
    // window of its kind, opens the new one over the game's window with the kept form style,
    // centres and shows it. Nothing until they are installed.
    struct RealnameWindowShowers
    {
        std::function<void(bool forced, const std::string &text)> showRegister;
        std::function<void(const std::string &text)> showGuide;
        std::function<void(const std::string &address)> showReview;
        std::function<void(int kind, const std::string &text)> showAlert;
        std::function<void(const std::string &text, int left_seconds)> showRuleDetails;
    };
    void SetRealnameWindowShowers(RealnameWindowShowers showers);
    void ShowRealnameRegister(bool forced, const std::string &text);
    void ShowRealnameGuide(const std::string &text);
    void ShowRealnameReview(const std::string &address);
    // UI thread: a real-name window is gone. A registration updates the signed-in user
    // (registered, need_aas, stored) and tells the game (slot 11); a registration outside
    // mainland China opens the review reminder unless the cached game configuration turns the
    // review off; a registration window that the game asked for through
    // QueryUserRealnameStatus reports 1 (registered) or 2 to slot 7.
    void OnRealnameFormClosed(bool registered, bool need_aas, bool outside_mainland);
    // Marks that the next registration window answers the game's QueryUserRealnameStatus.
    void SetRealnameQueryPending(bool pending) { m_realnameQueryPending = pending; }
    // Opens a target of a window's link (UTF-8): "aidetectappeal", "pelv_realname" and
    // "gm_realname" are pages whose address the service gives for the signed-in user (asked on
    // the net thread; a refusal or a missing device or user is logged and opens the account
    // page instead); any other text is an address opened in the browser. The browser opens on
    // the UI thread.
    void OpenTargetUrl(const std::string &target);
    // The form style of the game's last window request, which the windows that follow take.
    int GetFormStyle() const { return m_formStyle; }
    // The top-level form the core shows at the moment (UI thread): a waiting request's
    // verification opens over it while its window exists. A form clears it when destroyed.
    void SetCurrentForm(Tolv_DuiLib::CWindowWnd *form) { m_currentForm = form; }
    Tolv_DuiLib::CWindowWnd *GetCurrentForm() const { return m_currentForm; }
    bool IsFormVisible() const { return m_session.form_visible; }
    void SetFormVisible(bool visible) { m_session.form_visible = visible; }
    // The game main window: the known one (the option "tolv_option_parent_hwnd" or the last
    // search's) while it is a window and shown, or hidden with form-style bit 8; else the
    // largest qualifying top-level window of the game (LargestGameWindow), which becomes the
    // known one and the window kit's game window. 0 when there is none.
    std::uintptr_t FindGameMainWindow() const;
    std::uintptr_t GetGameWindowHandle() const { return FindGameMainWindow(); }
    // The UI text of `id` in the current language, from the built-in translation document.
    std::u16string TranslateText(const std::u16string &id);
    // The same as UTF-8, for a UTF-8 key.
    std::string TranslateTextUtf8(const std::string &key);
    // The fourth text of the game's last CheckEnterWithSn call (empty before one).
    void SetCheckEnterText(const std::string &text);
    std::string GetCheckEnterText() const;
    // The username of the game's last CheckEnterWithSn call (empty before one).
    void SetCheckEnterUsername(const std::string &username);
    std::string GetCheckEnterUsername() const;

    // Behind the export DaskPayPurchase: binds and initialises the platform pay library through
    // the installed binding and hands it the text; otherwise (also before a binding is
    // installed) logs "Cannot pay by Dask", and the game hears nothing.
    void DaskPayPurchase(const std::string &text);
    void SetStorePurchaseBinding(StorePurchaseBinding *binding);

    // The option values that later flows read (the option's default / empty while unset); copies.
    int GetIntOption(const std::string &key) const;
    // "tolv_option_enable_bind_mobile_parent_wnd": 1 (the bind window leaves the game window
    // usable) until the game sets it.
    static constexpr const char kBindMobileParentWindowOption[]
        = "tolv_option_enable_bind_mobile_parent_wnd";
    int GetBindMobileParentWindowOption() const;
    std::string GetTextOption(const std::string &key) const;

    // ---- aas ----
    // The core's receiver of the anti-addiction manager's reports, handed to the manager by
    // InitAAS. The manager calls it on its own threads; each report is posted on to the thread
    // that handles it. The forced logout runs at once when called on the UI thread.
    class AASCallbackHelper : public Tolv::AAS::AASCallback
    {
    public:
        explicit AASCallbackHelper(CTolvImp *core) : m_core(core) {}
        void OnRealnameGuide(int fromQuery, int flag, const char *text) override;
        void OnTimeout() override;
        void OnLeftTime(bool limited, int seconds) override;
        void OnUploadFailed() override;
        void OnRecordClick(const char *page, const char *button) override;
        void OnForceLogout() override;
        void OnShowRuleDetails(int kind, int seconds) override;
        void OnAlertAction(const char *action) override;
        void OnCheckEnterDone(bool allowed, int code) override;

    private:
        CTolvImp *m_core;
    };
    // Behind the exports of the same names: each hands its values to the manager unchanged.
    // InitAAS replaces the billing game id first when `billing_game_id` is not null.
    void InitAAS(const char *billing_game_id, const char *sign_key, const char *login_channel,
                 const char *udid, const char *main_host, const char *rules_host);
    void UpdateAasAcountPlatform(const char *platform);
    void UpdateAasMainHost(const char *host);
    void UpdateAasClientLoginSn(const char *sn);
    void UpdateTimetipPosition(int h_align, int v_align, int dx, int dy);
    void SetAgeTipsAttributes(int owner_kind, int h_align, int v_align, int dx, int dy, int width,
                              int height);
    void DisableAutoTimeoutAlert(bool disabled);
    void RoleQuit();
    void ShowAasTimeoutAlert();
    // Null before a user is signed in; else the manager's text (its own until the next call).
    const char *QueryAASLeftTime();
    // Without a signed-in user: "no user login". Else the role entry with the user's real-name
    // state and whether the user comes from another channel.
    void RoleEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                         const char *username, const char *role_id, int host_id);
    // The game's check-enter: refused at once (code 4) without a user and (code 5) while the
    // manager is not launched; else handed to the manager, which ends it through
    // HandleCheckEnterDone. `guide` 1 asks for the real-name guide query before the end.
    void CheckEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                          const char *username, int guide, const char *text);
    // The end of every check-enter (any thread): recorded, then the real-name guide query on the
    // net thread when asked for and allowed, then OnCheckEnterFinished on the UI thread.
    void HandleCheckEnterDone(bool allowed, int code);
    // UI thread: a refusal logs out without slot 2; else the mobile-login guide when it starts;
    // slot 12 last.
    void OnCheckEnterFinished(bool allowed, int code);
    // The mobile-login guide after a check-enter, which the compliance library installs: false
    // when it does not start; `closed` runs when it is over.
    using CheckEnterGuide = std::function<bool(std::function<void()> closed)>;
    void SetCheckEnterGuide(CheckEnterGuide guide);
    // Behind the export: the same mobile-login guide; when it is over, or when it does not
    // start, slot 27 (type 2, "") on the UI thread.
    void MobileLoginGuide();
    // Net thread: the service's real-name guide for the signed-in user, once per user and
    // process; its text opens in the login notice before `completion` runs.
    void QueryRealnameGuide(std::function<void()> completion);
    // UI thread: the real-name prompt for the current user: the alert for another channel, the
    // registration (forced) or the guide with `use_forms`, else the service's status first.
    void ShowRealnameFlow(bool use_forms, bool forced, const std::string &text);
    // Net thread: a registered user is updated; otherwise the registration window opens.
    void QueryRealnameStatusForAas(bool forced, const std::string &text);
    // UI thread: the signed-in user's realname_status and need_aas from `info`, told to the
    // manager.
    void ApplyUserInfoUpdate(const InfoUser &info);
    // Net thread: asks the service for the user's real-name state and applies a change.
    void RefreshRealnameStatus();
    // Behind the export: false (logged) while a core window shows, without device or user, and
    // for another channel (which sees the alert); a registered user gets the service's guide
    // page, anyone else the registration window; slot 7 reports either.
    bool QueryUserRealnameStatus(const std::string &text, bool forced);
    // UI thread: the rules window, only once the game configuration is cached and shows them.
    void ShowAasRuleDetails(bool with_realname_header, int left_seconds);
    // UI thread: the real-name alert; a forced one logs out when it goes.
    void ShowRealnameAlert(int kind, const std::string &text);
    // Slot 9.
    void NotifyForcedLogout();
    // The service's guide page in the core's web-verification window (UI thread), which the web
    // views install: false when the window cannot be made; `done` gets the page's result.
    using RealnameVerifyShower
        = std::function<bool(const std::u16string &url, std::function<void(int status)> done)>;
    void SetRealnameVerifyShower(RealnameVerifyShower shower);
    // The compliance library's flows behind the exports BindMobile, FaceDetectEnable and
    // FaceDetectFinish (game's thread), which it installs; nothing runs until then.
    struct ComplianceEntries
    {
        std::function<void(int scene, const char *user_id, const char *chl_verify_str,
                           const char *role_id, const char *host_id,
                           const char *forceupdate_ticket)>
            bindMobile;
        std::function<void()> enableFaceDetect;
        std::function<void(int code, const std::string &message, const std::string &ticket)>
            finishFaceDetect;
        // At the release: ends a running face verification and forgets its starter.
        std::function<void()> releaseFaceDetect;
    };
    void SetComplianceEntries(ComplianceEntries entries) { m_compliance = std::move(entries); }
    const ComplianceEntries &GetComplianceEntries() const { return m_compliance; }

    // ---- account ----
    // The value of a Tolv key into the caller's buffer (see CopyTolvKey); the
    // game configuration only when cached.
    bool GetTolvSpecification(const char *key, char *buffer, unsigned size);
    // For the signed-in user: {"key":..,"pelv_device_id":..,"pelv_token":..} and a line feed,
    // the account-system device transformed and stored first when needed; null when something
    // is missing or the service refuses. The text stays valid until the next call.
    const char *GetExtAccessTokenInfo();
    // Whether the cached game configuration (never fetched here) names the web cashier.
    bool IsSwitchOnH5Payment();
    // The remembered accounts to the game (slot 27, type 3), on the calling thread.
    void GetAccountList();
    // Forgets the password (mode 0) or the whole account (mode 1) of a remembered account and
    // tells the game (slot 27, type 1: {"code": 0}, 1 when not remembered, 2 for another mode);
    // the signed-in user is then logged out (slot 2).
    void ClearUserInfo(const char *uid, int mode);
    // Post the ticket fetches to the net thread.
    void GetUserTicket();
    void GetPelvLoginTicket();
    // On the net thread, while the game's callback object is held: the user ticket (slot 5) and
    // the account-system login ticket (slot 6), delivered on the UI thread.
    void FetchUserTicket();
    void FetchPelvLoginTicket();
    // With a device, a signed-in user of the own login channel: posts the subscription query and
    // is true; else false with its line, and nothing is posted.
    bool GetUserSubscriptionPaymentInfo();
    // On the net thread: the contract state of `user` to slot 4 on the UI thread, 2 when the
    // query failed.
    void QuerySubscriptionStatus(const Device &device, const User &user);
    // ---- setters ----
    // Whether the calling thread is not the one that called Init; then logged at level 6 with
    // `operation`: no window may open there.
    bool RefuseOffUiThread(const char *operation) const;
    // UI thread: the confirmation box through the installed operation, without waiting for it.
    // `answered` runs once as a task of the UI thread after the box ends; with false at once
    // when no operation is installed or off the UI thread. An answer after release is dropped.
    void ShowConfirmBox(const std::u16string &message, const std::u16string &cancel,
                        const std::u16string &confirm, ConfirmAnswer answered = nullptr);
    // The device record in the game's device text ("device": "id", "key") becomes the stored
    // device; a null text, or one without such a record, is logged and changes nothing.
    void SetDeviceInfo(const char *json);
    // The signed-in user's client type for "ios", "ad" or "pc", when the user's "pc_ext_info"
    // holds an integer "src_client_type"; false otherwise (logged for an unknown name or no user).
    bool SetUserPlatform(const char *platform);
    // A login the game made with the account system: with a stored device and a reply that names
    // a user, the user becomes current (and a remembered account with bSavePwd) and slot 1 hears
    // code 0 with login mode 6 before the call returns. Anything else is logged, no slot 1.
    void SetUserInfoLoginByPelv(const Tolv::CTolv_Interface::structUserResponseInfo *info);
    // The test windows, which the compliance library installs (UI thread): the manager's test
    // alert, the rule details, the plain notice and the unforced real-name registration, each
    // modal on the calling thread. The entries below open them only on the UI thread; a null
    // text is an empty one.
    struct TestWindows
    {
        std::function<void(const std::string &text)> aasAlert;
        std::function<void(const std::string &text)> aasRules;
        std::function<void()> notice;
        std::function<void(const std::string &message, const std::string &rules)> realname;
    };
    void SetTestWindows(TestWindows windows);
    // UI thread: the toast with `text` over the game's window for three seconds, a child window
    // with form-style bit 4, through the shower the window library installs (nothing until then).
    using ToastShower = std::function<void(const std::u16string &text, bool child)>;
    void SetToastShower(ToastShower shower);
    void ShowToast(const std::u16string &text);
    void TestAasAlert(const char *text);
    void TestAasRules(const char *text);
    void TestNoticeForm(const char *text);
    void TestRealnameForm(const char *message, const char *rules);
    // ---- pay ----
    // Behind the export pay (UI thread): refused without a report while a form of the core is
    // shown; slot 3 (1, null) without the game configuration, the device, a signed-in user, or
    // for the channel "orlimar" by a user of another login channel. Otherwise the payment windows
    // of the last payment are deleted and the window that ChoosePayBranch gives opens over the
    // game's window; it reports the payment's end itself.
    void Pay(const char *order_id, const char *pay_channel, bool enable_parent, int style,
             bool called_by_game, bool period_pay);
    // The four openers of the cashier branch.
    void ShowPayAuthentication(const std::string &order_id, const std::string &pay_channel,
                               bool enable_parent, int style, bool period_pay);
    void ShowPeriodPay(const std::string &order_id, bool enable_parent, int style);
    void ShowCheckout(const std::string &order_id, bool enable_parent, int style);
    void ShowPayForm(const std::string &order_id, bool enable_parent, int style);
    // Closes (code 2) at most one open payment window: the pay window or else the cashier, the
    // QR-code pay window, the period pay window, as their flags say. Never the pay
    // authentication or a subscription window.
    void ClosePay();
    // The subscription windows over the game's window with the kept style and enable-parent
    // (UI thread): false while a form is shown, without a signed-in user of "orlimar", without
    // the order id (payment), or when the window cannot be made.
    bool SubscriptionPay(const char *order_id, const char *unused);
    bool SubscriptionPaymentManage();
    // The payment windows, which the payment windows' library installs (the core sits below
    // them). `make` makes the object of a window with the payment's values (for the QR-code pay
    // window also the order mode); null when it cannot be made. `create` gives it the style as
    // its flags, creates its window under `parent` with `name` (a child window with style value
    // 4, else an overlapped one) and centres it; false when the window could not be made. `show`
    // shows a created window with enable-parent; `close` is the window's own close with a code.
    struct PayWindowOperations
    {
        std::function<Tolv_DuiLib::CWindowWnd *(PayWindow window, const PayAuthRequest &payment,
                                                bool order_mode)>
            make;
        std::function<bool(Tolv_DuiLib::CWindowWnd *form, std::uintptr_t parent,
                           const std::string &name, int style)>
            create;
        std::function<void(Tolv_DuiLib::CWindowWnd *form, bool enable_parent)> show;
        std::function<void(Tolv_DuiLib::CWindowWnd *form, int code)> close;
    };
    void SetPayWindowOperations(PayWindowOperations operations);
    // The window object of the last payment of that kind (UI thread); null when none.
    Tolv_DuiLib::CWindowWnd *GetPayWindow(PayWindow window) const;
    // ---- uiless ----
    // The window-less sign-ins. The login library installs their model steps.
    void SetUiLessLoginSteps(UiLessLoginSteps *steps);
    // The entries, on the game's calling thread (texts UTF-8, null texts empty). Refusals found
    // before a model is asked are reported at once on that thread.
    void UILessMobileLogin(int step, const std::string &text1, const std::string &text2,
                           bool remember, bool need_code);
    void UILessQrCodeLogin(int step, const std::string &uuid);
    void UILessPelvLogin(const std::string &account, const std::string &password,
                         const std::string &extra, bool remember);
    void UILessTokenLogin(const std::string &code, const std::string &uid);
    void UILessUidLogin(const std::string &uid, const std::string &platform,
                        const std::string &code, int failure_mode, bool enable_parent, int style);
    // A new key pair replaces the old one; slot 14 gets the public key held when its report runs.
    void UILessRSAKeyGen();
    // The password the game encrypted with the public key (Base64); empty when it does not
    // decode or decrypt.
    std::string DecryptUiLessPassword(const std::string &encrypted) const;
    // The result reporters: failure analytics, then the slot when the callback object is set,
    // on the calling thread. A failed uid sign-in then runs the failure mode of the last entry.
    void ReportPelvLoginResult(int code, const std::string &text);
    void ReportMobileLoginResult(int step, int code, const std::string &text, bool flag);
    void ReportQrCodeLoginResult(int step, int status, const std::string &text);
    void ReportTokenLoginResult(int code, const std::string &text);
    void ReportUidLoginResult(int code, const std::string &text, const std::string &uid);
    // The end of a sign-in handed back by a model reply or a login-window step: a failure is
    // "user cancel"; a success is stored, delivered and then reported.
    void FinishUiLessMobileLogin(int step, const LoginCallbackParams &params, bool remember,
                                 bool flag);
    void FinishUiLessTokenLogin(const LoginCallbackParams &params);
    void FinishUiLessUidLogin(const LoginCallbackParams &params, const std::string &uid,
                              const std::string &platform);
    bool GetEnableParent() const { return m_enableParent; }
    // UI thread: a ticket's user signed in. It chooses a platform first when the login methods
    // ask for one (decided on the net thread), then the sign-in ends in FinishTicketLogin.
    void OnTicketSignedIn(User user, bool report_as_login, bool remember);
    // A failure ends as (1, text); a success is stored when `remember`, delivered with mode 6
    // and, unless reported as a login, then reported (0, "") at slot 22.
    void FinishTicketLogin(const LoginCallbackParams &params, const std::string &text,
                           bool report_as_login, bool remember);
    // ---- lifecycle ----
    // Net thread: fills the caches (common configuration, device, game configuration), reports a
    // changed device description, then posts `continuation`, when set, to the UI thread.
    void NetPrepareTask(std::function<void()> continuation);
    // The windows the core keeps by role (null: none; UI thread). A slot owns its window: the
    // one it held is deleted when another is set. Release closes and deletes the pay, checkout,
    // period pay, login, QR-code pay, user-centre and web-verification ones and leaves the others.
    void SetFormSlot(FormSlot slot, Tolv_DuiLib::CWindowWnd *window);
    Tolv_DuiLib::CWindowWnd *GetFormSlot(FormSlot slot) const;
    // The windows of the failing storage operation's question, which the window library installs.
    void SetStorageQuestionUi(StorageQuestion::Ui ui);
    // Around the join of a form's net thread on the UI thread (StorageQuestion::EndWaitsOf).
    void EndStorageWaitsOf(std::uint32_t thread);
    void AllowStorageWaitsOf(std::uint32_t thread);
    // Deletes the local database and opens an empty one on the database thread; when the file
    // stays, the failure box on the UI thread.
    void ResetData();
    // ---- login ----
    // The dispatch of a login (UI thread, or the game's thread when nothing was prepared): a
    // failed login with code 1 without a game window; else the login window or the silent
    // Corvanet sign-in, as LoginDispatch decides.
    void Dologin(bool enable_parent, int style, bool auto_login, bool from_switch_account);
    // The silent Corvanet sign-in with its analytics.
    void StartCorvanetSilentLogin();
    // Signs in with the single-sign-on token through the installed sign-in; its reply is
    // handled on the UI thread: a success is delivered with login mode 6, a refusal as the
    // failure its code maps to (1418 and 1419 show the reply's message first).
    void CorvanetSsoLogin();
    // The account system's single-sign-on sign-in, which the login library installs; its reply
    // comes back in the ticket sign-in's record, on the net thread.
    using CorvanetSignIn = std::function<void(const std::string &token,
                                              std::function<void(TicketSignInResult)> done)>;
    void SetCorvanetSignIn(CorvanetSignIn sign_in);
    // UI thread: the end of every login: the user becomes current and is handed to the
    // anti-addiction manager, "login_done" is recorded and slot 1 gets the LoginFinishInfo.
    void FinishLoginOnUi(const LoginCallbackParams &result);
    // Hands the current user to the anti-addiction manager, launching it when needed, and starts
    // it, or stops it for an own-channel user who needs no anti-addiction.
    void NotifyLoginFinishForAas();
    // UI thread: a ticket sign-in the service refused, reported with the codes its reply code
    // maps to (1418 and 1419 show the reply's message first).
    void ReportRefusedTicket(int code, const std::string &message, bool report_as_login);
    // Closes the open windows of the login, pay, checkout, QR-code pay, period pay, user-centre
    // and web-verification slots with result 1 (a posted close), in that order; their objects
    // stay.
    void CloseForms();

    // ---- forms40 ----
    // Empties every slot that holds `window`, which is not deleted: a window that deletes
    // itself as it ends leaves its slot first, so no slot dangles.
    void ForgetFormSlots(const Tolv_DuiLib::CWindowWnd *window);
    // The review page: a visible overlapped web window on `address` over `parent`, centred and
    // shown; null when it could not be made. The web views install it.
    using ReviewPageOpener = std::function<Tolv_DuiLib::CWindowWnd *(const std::u16string &address,
                                                                     std::uintptr_t parent)>;
    void SetReviewPageOpener(ReviewPageOpener opener);
    // UI thread, posted after every successful login: when the game configuration is at hand
    // and its review status is 0, the service's review page replaces the one opened before.
    void ShowReviewPageAfterLogin();

private:
    bool EnterComApartment();
    TolvTextTranslator &Translator();
    // Net thread: downloads a table newer than `localTable`, stores it and hands it to the UI
    // thread's translator.
    void UpdateTextsFromServer(const std::string &path, const std::string &localTable);
    CTolvImp();
    ~CTolvImp() override;

    void SetUpLogging(const std::string &game_id);
    void SetUpAudio();
    void LoadRepairSdkOnce();
    void ProbeWebView();
    void OnRepairLoaded(bool loaded);
    std::string DataPath() override;
    // The result of a ticket login that is not reported as a login: slot 22 on the calling thread.
    void ReportTicketLoginResult(int code, const std::string &text);

    std::atomic<Tolv::ApiCallBack *> m_callback{nullptr};
    std::atomic<bool> m_initDone{false};
    std::atomic<bool> m_dbOpen{false};
    SkinSelection m_skin; // under m_lock
    bool m_comInitialised = false; // Init entered a COM apartment on the UI thread
    std::atomic<LogHook> m_logHook{nullptr};
    std::atomic<bool> m_repairLoaded{false};
    CUIWorkerForm m_worker;
    std::unique_ptr<WinEventHookRegistry> m_winEvents; // UI thread only
    mutable std::mutex m_lock;
    WebVerifyShower m_showWebVerify;         // guarded by m_lock
    WebViewProbe m_probeWebView;             // guarded by m_lock
    NoticeOperation m_notice;    // guarded by m_lock
    // Replaced at release: the confirmation boxes' answers of the released session are dropped.
    std::shared_ptr<const int> m_confirmSession = std::make_shared<const int>(0);
    UserCenterOpener m_openUserCenter; // UI thread
    LoginWindowShower m_showLoginWindow; // UI thread
    LoginNoticeShower m_showLoginNotice; // UI thread
    WelcomeTipShower m_showWelcomeTip;   // UI thread
    TicketSignIn m_ticketSignIn;         // guarded by m_lock
    SilentSignIn m_silentSignIn;         // guarded by m_lock
    PayResumer m_resumePay;              // UI thread
    Tolv_DuiLib::CWindowWnd *m_currentForm = nullptr; // UI thread
    std::unique_ptr<TolvTextTranslator> m_translator; // UI thread; made on first use, never replaced
    std::string m_checkEnterText;      // guarded by m_lock
    std::string m_checkEnterUsername;  // guarded by m_lock
    RealnameWindowShowers m_realnameWindows; // UI thread
    bool m_realnameQueryPending = false;     // UI thread
    LoginFormOffset m_loginOffset;     // guarded by m_lock
    std::atomic<int> m_pasteCount{0};
    AgeTipsHelper m_ageTips;
    bool m_enableParent = false;       // the last window request's, for the login that follows
    int m_formStyle = 0;

    SessionCaches m_caches{&CTolvImp::IsOnUiThread};
    SessionMembers m_session;
    QrCodePollingWorker m_qrcodePoller;
    // ---- aas ----
    std::atomic<Tolv::AAS::AASMgr *> m_aasManager{nullptr};
    AASCallbackHelper m_aasCallback{this};
    CheckEnterGuide m_checkEnterGuide;           // guarded by m_lock
    RealnameVerifyShower m_showRealnameVerify;   // UI thread
    ComplianceEntries m_compliance;              // UI thread
    std::atomic<int> m_checkEnterGuideFlag{0};   // the last check-enter's `guide`

    // ---- account ----
    // The ticket fetch of slot 5 or 6.
    void FetchTicket(int slot);
    std::string m_extAccessTokenInfo; // the game asks from one thread at a time
    TestWindows m_testWindows; // UI thread
    ToastShower m_showToast;   // UI thread
    // ---- pay ----
    // Makes the payment window into its slot and opens it as the current form; slot 3 (1, null)
    // when it cannot be made or created.
    void OpenPaymentWindow(PayWindow window, const PayAuthRequest &payment, bool order_mode,
                           std::uintptr_t parent, const char *name,
                           std::initializer_list<PayFlag> flags);
    // Opens a made payment window: created under `parent`, centred, the current form when
    // `current`, the shown flag and `flags` set, then shown. False when it could not be created.
    bool OpenPayWindow(Tolv_DuiLib::CWindowWnd &form, std::uintptr_t parent,
                       const std::string &name, bool enable_parent, int style, bool current,
                       std::initializer_list<PayFlag> flags);
    bool OpenSubscriptionWindow(PayWindow window, const std::string &order_id);
    // Slot 3 with code 1 and no details.
    void ReportPayRefused();
    PayWindowOperations m_payWindows; // UI thread
    // ---- uiless ----
    UiLessLoginSteps *UiLessSteps();
    void RunUidFailureBehaviour(const std::string &uid);
    mutable std::mutex m_uiLessKeyLock;
    std::string m_uiLessPublicKey;  // guarded by m_uiLessKeyLock
    std::string m_uiLessPrivateKey; // guarded by m_uiLessKeyLock
    std::atomic<int> m_uidFailureMode{0};
    std::atomic<UiLessLoginSteps *> m_uiLessSteps{nullptr};

    // ---- options ----
    void ApplyOption(const OptionRow &row, const OptionValue &value);
    // The diagnostic box of "__new_check_token" (`token_check`) or "__old_check_token".
    void ShowTokenCheck(bool token_check);
    // The release resets the options that the option table marks.
    void ResetOptionsAtRelease();
    OptionStore m_options;

    // ---- lifecycle ----
    // The storage question, made first in the constructor: the worker threads, which may still
    // run storage operations while the library unloads, stop before it goes.
    StorageQuestion &Question();
    // Ends the waits for the UI thread, then stops the net thread (its queued tasks run first):
    // at release, and at process exit before the libraries its requests use are cleaned up.
    void StopNetThread();
    // At process exit: the net thread and the anti-addiction worker.
    static void StopNetThreadAtExit();
    void DestroyReleasedForms();

    // ---- login ----
    LoginDispatch m_loginDispatch;          // UI thread
    CorvanetSignIn m_corvanetSignIn;        // guarded by m_lock
    std::string m_switchAccountCorvanetName; // a switch from a Corvanet user; else empty

    // ---- forms40 ----
    ReviewPageOpener m_openReviewPage; // UI thread
    // The last review page; it outlives its window until the next one replaces it, and the last
    // one is left to the process's end, when no window may be touched any more.
    Tolv_DuiLib::CWindowWnd *m_reviewPage = nullptr; // UI thread
};
