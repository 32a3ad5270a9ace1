// The account and payment library's programming interface: the one exported class
// Tolv::CTolv_Interface and the game's callback object Tolv::ApiCallBack.
//
// Strings passed in are NUL-terminated UTF-8 and copied before a method returns. Results reach
// the game through its callback object, most of them on the thread that called `init`: that
// thread must call PumpMessages (or run a Qt event loop) for them to arrive.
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
// thirty functions; texts are valid only during the call.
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
    int init(const char *game_id, const char *device_unique_id, const char *channel,
             const char *reserved, const char *billing_game_id, ApiCallBack *callback, int debug);
    static void SetOption(const char *key, const void *value);
    // Handles the library's pending results on the calling thread (the thread that called
    // init); when none is pending, waits up to `wait_ms` for the first.
    static void PumpMessages(int wait_ms);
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
    void BindMobile(int type, const char *a, const char *b, const char *c, const char *d,
                    const char *e);
    bool SetRoleInfo(const char *role, const char *server);
    bool SetUserPlatform(const char *platform);
    void ShowWelcomeTip(const char *text);
    void OpenTargetUrl(const char *type);
    void FaceDetectEnable();
    void FaceDetectFinish(int code, const char *a, const char *b);
    bool QueryUserRealnameStatus(const char *text, bool flag);

    // Login without the library's windows.
    void UILessMobileLogin(UILessLogin::MobileLoginSubroutine step, const char *a, const char *b,
                           bool c, bool d);
    void UILessQrCodeLogin(UILessLogin::QrCodeLoginSubroutine step, const char *text);
    void UILessTokenLogin(const char *a, const char *b);
    void UILessUidLogin(const char *a, const char *b, const char *c, int d, bool e, int f);
    void UILessPelvLogin(const char *a, const char *b, const char *c, bool d);
    void UILessRSAKeyGen();

    // Payment.
    void pay(const char *order_id, const char *channel, bool enable_parent, int style,
             bool period);
    void closePay();
    bool SubscriptionPay(const char *a, const char *b);
    bool SubscriptionPaymentManage();
    bool GetUserSubscriptionPaymentInfo();
    bool IsSwitchOnH5Payment();
    void DaskPayPurchase(const char *text);

    // Anti-addiction and real-name verification.
    void InitAAS(const char *a, const char *b, const char *c, const char *d, const char *e,
                 const char *f);
    void UpdateAasAcountPlatform(const char *value);
    void UpdateAasMainHost(const char *value);
    void UpdateAasClientLoginSn(const char *value);
    void UpdateTimetipPosition(int a, int b, int c, int d);
    void SetAgeTipsAttributes(int a, int b, int c, int d, int e, int f, int g);
    void CheckEnterWithSn(const char *a, int b, const char *c, const char *d, int e,
                          const char *f);
    void RoleEnterWithSn(const char *a, int b, const char *c, const char *d, const char *e, int f);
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
    void TestRealnameForm(const char *a, const char *b);

private:
    CTolv_Interface();
    ~CTolv_Interface();
};

} // namespace Tolv
