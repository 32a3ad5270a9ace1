// The account and payment library's programming interface: the one exported class
// Tolv::CTolv_Interface and the game's callback object Tolv::ApiCallBack.
//
// Strings passed in are NUL-terminated UTF-8 and copied before a method returns. Results reach
// the game through its callback object, most of them on the thread that called `init`: that
// thread must call PumpMessages (or run a Qt event loop) for them to arrive. The exceptions:
// slots 16 and 17 come on the platform pay library's thread, slot 28 on the repair library's,
// and a refusal found before any work starts (no signed-in user, a window already open, a
// missing argument) comes at once on the calling thread, inside the call.
#pragma once

#define TOLV_API __attribute__((visibility("default")))

namespace Tolv {

// What the game receives beside a payment's result code (slot 3), from the QR-code pay window
// only: the serial number of the external order. UTF-8, valid only during the call.
struct PayFinishInfo
{
    const char *externalOrderSn = nullptr;
};

// What the game receives with a finished login (slot 1). Every text is UTF-8 and valid only
// during the call; selected_platform is null when no platform was chosen.
struct LoginFinishInfo
{
    const char *uid;
    const char *deviceId;
    const char *token;
    const char *type;
    const char *originGuestUid;
    const char *nickname;
    const char *avatarUrl;
    const char *loginChannel;
    const char *extInfo;
    unsigned char isNeedAAS;
    unsigned char realnameStatus;
    unsigned char rememberAccount;
    unsigned char rememberPassword;
    int mobileBindStatus;
    int loginMode;
    int uiLessLogin;
    const char *selected_platform;
};

// The analytics base transaction id, owned by the game.
struct MCountConfig
{
    const char *transaction_id;
};

namespace UILessLogin {
enum MobileLoginSubroutine { CountryList = 0, PasswordLogin = 1, GetSmsCode = 2, SmsCodeLogin = 3 };
enum QrCodeLoginSubroutine { Create = 0, Poll = 1, Cancel = 2 };
} // namespace UILessLogin

// The game's callback object. The library depends on the order and argument lists of these
// thirty functions; texts are valid only during the call. The object must outlive
// Release_Interface.
class ApiCallBack
{
public:
    virtual void onReserved() = 0;                                                   // 0
    virtual void onLoginFinish(int code, const LoginFinishInfo *info) = 0;           // 1
    virtual void onLogout(const char *user_id) = 0;                                  // 2
    virtual void onPayFinish(int code, const PayFinishInfo *info) = 0;               // 3
    virtual void onSubscriptionInfo(int status) = 0;                                 // 4
    virtual void onUserTicket(int code, const char *ticket, const char *message) = 0; // 5
    virtual void onPelvLoginTicket(int code, const char *ticket, const char *message) = 0; // 6
    virtual void onRealnameResult(int status) = 0;                                   // 7
    virtual void onAasNotify() = 0;                                                  // 8
    virtual void onAasForceLogout() = 0;                                             // 9
    virtual void onAasStatus(bool flag, int value) = 0;                              // 10
    virtual void onUserInfoUpdated() = 0;                                            // 11
    virtual void onCheckEnterFinish(bool allowed, int code) = 0;                     // 12
    virtual void onBindMobileFinish(int code, int bind_status) = 0;                  // 13
    virtual void onRsaKeyGenerated(const char *public_key) = 0;                      // 14
    virtual void onUserCenterClose(int code) = 0;                                    // 15
    virtual void onStorePurchaseResult(bool success, const char *message) = 0;       // 16
    virtual void onStorePurchaseWindowClosed() = 0;                                  // 17
    virtual void onUILessPelvLoginResult(int code, const char *text) = 0;            // 18
    virtual void onUILessMobileLoginResult(int step, int code, const char *text, bool flag) = 0; // 19
    virtual void onUILessQrCodeLoginResult(int step, int code, const char *json) = 0; // 20
    virtual void onUILessTokenLoginResult(int code, const char *text) = 0;           // 21
    virtual void onTicketLoginResult(int code, const char *text) = 0;                // 22
    virtual void onUILessUidLoginResult(int code, const char *text) = 0;             // 23
    virtual void onAasRuleDetailsClosed(int shown) = 0;                              // 24
    virtual void onMCountRecord(const char *key, const char *json, bool first,
                                bool second) = 0;                                    // 25
    virtual void onFaceDetectResult(const char *name, const char *id_number) = 0;    // 26
    virtual void onNotify(int type, const char *text) = 0;                           // 27
    virtual void onRepairResult(int kind, int code, const char *message) = 0;        // 28
    virtual void getGameConfigValue(const char *key, char *buffer, unsigned size) = 0; // 29

protected:
    ~ApiCallBack() = default;
};

class TOLV_API CTolv_Interface
{
public:
    struct structUserResponseInfo
    {
        const char *pcsPelvResponse;
        const char *pcsUserTypedUserName;
        bool bSavePwd;
    };

    CTolv_Interface &operator=(const CTolv_Interface &other);

    // Lifecycle and set-up.
    static CTolv_Interface *Create_Interface();
    static void Release_Interface();
    // Starts the library on the calling thread, which becomes its UI thread. 1 on success; 0 when
    // it cannot run (without a display the members without a window still work). `callback`
    // may be null: nothing is reported then. `debug` non-zero is the service's test mode.
    int init(const char *game_id, const char *device_unique_id, const char *channel,
             const char *reserved, const char *billing_game_id, ApiCallBack *callback, int debug);
    // Sets an option, before or after init. What `value` is depends on the key:
    //   points to one byte (non-zero is true): hide_close_in_login,
    //     hide_remember_password_in_login, disable_edit_contextmenu,
    //     pay_orlimar_ordermode_qrcode, use_modal_loop, enable_edit_copy_paste_cut,
    //     vlog_writefile, service_off, history_account_filter_off, delay_init_device,
    //     from_dask_store, disable_not_qrcode_login, is_jf_test_env, corvanet_skip_sso_login,
    //     skip_account_list_form, show_welcome_tip;
    //   points to a 32-bit int: environment, query_realname_guide_env,
    //     switch_login_method_tip_style, save_account_in_login, remember_account_in_login,
    //     plog_level, uistyle_enableparent, uistyle_formstyle, pay_auth_off, custom_cursor_size,
    //     open_privacy_service_in_protocol, disable_audio_player,
    //     disable_mobile_login_guide_after_checkenter, enable_remember_password_warn,
    //     usercenter_logout_ban, web_verify_is_outer_browser_open,
    //     enable_bind_mobile_parent_wnd;
    //   points to a 64-bit window handle: parent_hwnd;
    //   is itself the UTF-8 text: data_path, login_title, custom_cursor_path,
    //     custom_device_info, corvanet_sso_token, bill_pid, login_style, auth_channel,
    //     custom_service_url, custom_bind_mobile_service_url, custom_httpdns_service_url,
    //     custom_realname_guide_service_url.
    // Every key begins with "tolv_option_"; an unknown key is logged.
    static void SetOption(const char *key, const void *value);
    // Handles the library's pending results on the calling thread (the thread that called
    // init); when none is pending, waits up to `wait_ms` for the first.
    static void PumpMessages(int wait_ms);
    // Every log line also goes to `hook`, from several of the library's threads at once; the
    // function must stay callable until the process ends (after Release_Interface too).
    void SetLogHook(void (*hook)(const char *line));
    int SetResPath(int type, const char *path);
    void SetSoundVolume(float volume);
    void SetLoginFormOffset(int x, int y);
    void SetDeviceInfo(const char *json);
    void SetMCountConfig(const MCountConfig &config);
    void SetVskTransId(const char *id);
    void SetVskTransactionId(const char *id);
    void SetAASVskTransactionId(const char *id);
    void getDefaultI18nData(void (*receiver)(const char *text, unsigned long long length));
    bool GetTolvSpecification(const char *key, char *buffer, unsigned int size);
    const char *getExtAccessTokenInfo();

    // Login and account.
    void login(int enable_parent, int style);
    void logout();
    void SwitchAccount();
    void UserCenter(int enable_parent, int style);
    void GetAccountList();
    void ClearUserInfo(const char *user_id, int type);
    void GetUserTicket();
    void GetPelvLoginTicket();
    void SetUserInfoLoginByPelv(const structUserResponseInfo *info);
    void TicketLogin(const char *ticket, bool remember);
    void QuaylightLogin();
    void MobileLoginGuide();
    // The bind-mobile flow of `scene` for the user, with the channel's verification text, the
    // role and server ids and the ticket of a forced update; the result comes in slot 13.
    void BindMobile(int scene, const char *user_id, const char *chl_verify_str, const char *role_id,
                    const char *host_id, const char *forceupdate_ticket);
    // The role of the user `uid` as a JSON object text with the string members role_id,
    // nickname, grade, host_id and host_name, sent to the service; false when an argument is
    // empty, the text lacks one of them or the library is not initialised.
    bool SetRoleInfo(const char *uid, const char *role_info);
    bool SetUserPlatform(const char *platform);
    void ShowWelcomeTip(const char *text);
    void OpenTargetUrl(const char *type);
    void FaceDetectEnable();
    // The game's answer to slot 26: its result code, message and the verification's ticket.
    void FaceDetectFinish(int code, const char *message, const char *ticket);
    // The signed-in user's real-name step: the verification page for a registered user, else the
    // registration window showing `text` (the rules summary when empty) in its forced mode when
    // `forced`; the result comes in slot 7. False when a window shows or nobody is signed in.
    bool QueryUserRealnameStatus(const char *text, bool forced);

    // Login without the library's windows; the results come in slots 18 to 23.
    // One step of the mobile login: `text1` and `text2` are the step's two inputs (the number,
    // and the password or the SMS code); `remember` keeps the account, `need_code` asks for a
    // code.
    void UILessMobileLogin(UILessLogin::MobileLoginSubroutine step, const char *text1,
                           const char *text2, bool remember, bool need_code);
    // One step of the QR-code login; `uuid` names the code of the Poll and Cancel steps.
    void UILessQrCodeLogin(UILessLogin::QrCodeLoginSubroutine step, const char *uuid);
    void UILessTokenLogin(const char *code, const char *uid);
    // The sign-in of a platform's user; `failure_mode` says what a failure opens (with
    // `enable_parent` and `style` as for login).
    void UILessUidLogin(const char *uid, const char *platform, const char *code, int failure_mode,
                        bool enable_parent, int style);
    // Account and password (Base64 of the password encrypted with UILessRSAKeyGen's public key);
    // `extra` goes with them.
    void UILessPelvLogin(const char *account, const char *password, const char *extra,
                         bool remember);
    // A new key pair; its public key comes in slot 14.
    void UILessRSAKeyGen();

    // Payment.
    void pay(const char *order_id, const char *channel, bool enable_parent, int style,
             bool period);
    void closePay();
    // The subscription window for `order_id` (its result in slot 3); `text` is not used.
    bool SubscriptionPay(const char *order_id, const char *text);
    bool SubscriptionPaymentManage();
    bool GetUserSubscriptionPaymentInfo();
    bool IsSwitchOnH5Payment();
    void DaskPayPurchase(const char *text);

    // Anti-addiction and real-name verification.
    // Sets up the anti-addiction service: a null `billing_game_id` keeps init's; `sign_key`
    // signs the requests, `main_host` and `rules_host` are the service's two base addresses.
    void InitAAS(const char *billing_game_id, const char *sign_key, const char *login_channel,
                 const char *udid, const char *main_host, const char *rules_host);
    void UpdateAasAcountPlatform(const char *value);
    void UpdateAasMainHost(const char *value);
    void UpdateAasClientLoginSn(const char *value);
    // Where the play-time tip stands: alignments and offsets.
    void UpdateTimetipPosition(int h_align, int v_align, int dx, int dy);
    // The age tips: what they are placed on, alignments, offsets and size (0 keeps the first
    // three).
    void SetAgeTipsAttributes(int owner_kind, int h_align, int v_align, int dx, int dy, int width,
                              int height);
    // May the user enter the game? The answer comes in slot 12; `guide` 1 asks for the
    // real-name guide first.
    void CheckEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                          const char *username, int guide, const char *text);
    void RoleEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                         const char *username, const char *role_id, int host_id);
    void RoleQuit();
    const char *QueryAASLeftTime();
    void DisableAutoTimeoutAlert(bool disable);
    void ShowAasTimeoutAlert();

    // Platform client, files and repair.
    bool CheckRepairStatus(int value);
    bool MarkContentCorrupt(int type, const char *path);

    // Test entries.
    void TestAasAlert(const char *text);
    void TestAasRules(const char *text);
    void TestNoticeForm(const char *text);
    void TestRealnameForm(const char *message, const char *rules);

private:
    CTolv_Interface();
    ~CTolv_Interface();
};

} // namespace Tolv
