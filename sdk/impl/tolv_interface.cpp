// The exported facade: every member forwards to the core at once.
#include "tolv_interface.h"

#include "mcount_impl.h"
#include "posted_message.h"
#include "tolv_imp.h"

#include <atomic>
#include <string>

namespace Tolv {
namespace {

std::atomic<CTolv_Interface *> g_interface{nullptr};
std::atomic<bool> g_initCalled{false};

CTolvImp &Core()
{
    return CTolvImp::GetInstance();
}

} // namespace

CTolv_Interface::CTolv_Interface() = default;
CTolv_Interface::~CTolv_Interface() = default;

CTolv_Interface &CTolv_Interface::operator=(const CTolv_Interface &)
{
    return *this;
}

CTolv_Interface *CTolv_Interface::Create_Interface()
{
    auto *created = new CTolv_Interface;
    g_interface = created;
    return created;
}

void CTolv_Interface::Release_Interface()
{
    if (g_initCalled.exchange(false))
        Core().Release();
    delete g_interface.exchange(nullptr);
}

int CTolv_Interface::init(const char *game_id, const char *device_unique_id, const char *channel,
                          const char *reserved, const char *billing_game_id,
                          ApiCallBack *callback, int debug)
{
    g_initCalled = true;
    return Core().Init(game_id, device_unique_id, channel, reserved, billing_game_id, callback,
                       debug)
               ? 1
               : 0;
}

void CTolv_Interface::SetOption(const char *key, const void *value)
{
    Core().SetOption(key, value);
}

void CTolv_Interface::PumpMessages(int wait_ms)
{
    tkit::PumpPostedMessages(wait_ms);
}

void CTolv_Interface::SetLogHook(void (*hook)(const char *))
{
    Core().SetLogHook(hook);
}

void CTolv_Interface::SetMCountConfig(const MCountConfig &config)
{
    MCountImpl::GetInstance().SetConfig(config);
}

void CTolv_Interface::SetVskTransId(const char *id)
{
    if (id)
        MCountImpl::GetInstance().SetTransId(id);
}

void CTolv_Interface::SetVskTransactionId(const char *id)
{
    if (id)
        MCountImpl::GetInstance().SetVskTransactionId(id);
}

void CTolv_Interface::SetAASVskTransactionId(const char *id)
{
    if (id)
        MCountImpl::GetInstance().SetAasVskTransactionId(id);
}

bool CTolv_Interface::CheckRepairStatus(int value)
{
    return Core().CheckRepairStatus(value);
}

bool CTolv_Interface::MarkContentCorrupt(int type, const char *path)
{
    return Core().MarkContentCorrupt(type, path);
}

void CTolv_Interface::UserCenter(int enable_parent, int style)
{
    Core().UserCenter(enable_parent, style);
}

void CTolv_Interface::SetSoundVolume(float volume)
{
    Core().SetSoundVolume(volume);
}

int CTolv_Interface::SetResPath(int type, const char *path)
{
    Core().SetResPath(type, path);
    return 1;
}

void CTolv_Interface::SetLoginFormOffset(int x, int y)
{
    Core().SetLoginFormOffset(x, y);
}
void CTolv_Interface::SetDeviceInfo(const char *json)
{
    Core().SetDeviceInfo(json);
}

void CTolv_Interface::getDefaultI18nData(void (*receiver)(const char *, unsigned long long))
{
    const std::string table = CTolvImp::GetDefaultI18nData();
    if (receiver)
        receiver(table.c_str(), table.size());
}

bool CTolv_Interface::GetTolvSpecification(const char *key, char *buffer, unsigned int size)
{
    return Core().GetTolvSpecification(key, buffer, size);
}

const char *CTolv_Interface::getExtAccessTokenInfo()
{
    return Core().GetExtAccessTokenInfo();
}

void CTolv_Interface::login(int enable_parent, int style)
{
    Core().Login(enable_parent, style, true, false);
}
void CTolv_Interface::logout()
{
    Core().Logout(true);
}
void CTolv_Interface::SwitchAccount()
{
    Core().SwitchAccount();
}
void CTolv_Interface::GetAccountList()
{
    Core().GetAccountList();
}
void CTolv_Interface::ClearUserInfo(const char *uid, int mode)
{
    Core().ClearUserInfo(uid, mode);
}
void CTolv_Interface::GetUserTicket()
{
    Core().GetUserTicket();
}
void CTolv_Interface::GetPelvLoginTicket()
{
    Core().GetPelvLoginTicket();
}
void CTolv_Interface::SetUserInfoLoginByPelv(const structUserResponseInfo *info)
{
    Core().SetUserInfoLoginByPelv(info);
}
void CTolv_Interface::TicketLogin(const char *ticket, bool remember)
{
    Core().TicketLogin(ticket ? ticket : "", false, remember);
}
void CTolv_Interface::QuaylightLogin()
{
    Core().QuaylightLogin();
}
void CTolv_Interface::MobileLoginGuide()
{
    Core().MobileLoginGuide();
}
void CTolv_Interface::BindMobile(int scene, const char *user_id, const char *chl_verify_str,
                                 const char *role_id, const char *host_id,
                                 const char *forceupdate_ticket)
{
    if (const auto &bind = Core().GetComplianceEntries().bindMobile)
        bind(scene, user_id, chl_verify_str, role_id, host_id, forceupdate_ticket);
}

bool CTolv_Interface::SetRoleInfo(const char *uid, const char *role_info)
{
    return Core().SetRoleInfo(uid, role_info);
}

bool CTolv_Interface::SetUserPlatform(const char *platform)
{
    return Core().SetUserPlatform(platform);
}

void CTolv_Interface::ShowWelcomeTip(const char *name)
{
    Core().ShowWelcomeTip(name ? name : "", (Core().GetFormStyle() & 4) != 0);
}
void CTolv_Interface::OpenTargetUrl(const char *target)
{
    Core().OpenTargetUrl(target ? target : "");
}

void CTolv_Interface::FaceDetectEnable()
{
    if (const auto &enable = Core().GetComplianceEntries().enableFaceDetect)
        enable();
}

void CTolv_Interface::FaceDetectFinish(int code, const char *message, const char *ticket)
{
    if (const auto &finish = Core().GetComplianceEntries().finishFaceDetect)
        finish(code, message ? message : "", ticket ? ticket : "");
}

bool CTolv_Interface::QueryUserRealnameStatus(const char *text, bool forced)
{
    return Core().QueryUserRealnameStatus(text ? text : "", forced);
}

void CTolv_Interface::UILessMobileLogin(UILessLogin::MobileLoginSubroutine step,
                                        const char *text1, const char *text2, bool remember,
                                        bool need_code)
{
    Core().UILessMobileLogin(step, text1 ? text1 : "", text2 ? text2 : "", remember, need_code);
}

void CTolv_Interface::UILessQrCodeLogin(UILessLogin::QrCodeLoginSubroutine step, const char *uuid)
{
    Core().UILessQrCodeLogin(step, uuid ? uuid : "");
}

void CTolv_Interface::UILessTokenLogin(const char *code, const char *uid)
{
    Core().UILessTokenLogin(code ? code : "", uid ? uid : "");
}
void CTolv_Interface::UILessUidLogin(const char *uid, const char *platform, const char *code,
                                     int failure_mode, bool enable_parent, int style)
{
    Core().UILessUidLogin(uid ? uid : "", platform ? platform : "", code ? code : "", failure_mode,
                          enable_parent, style);
}
void CTolv_Interface::UILessPelvLogin(const char *account, const char *password,
                                      const char *extra, bool remember)
{
    Core().UILessPelvLogin(account ? account : "", password ? password : "", extra ? extra : "",
                           remember);
}
void CTolv_Interface::UILessRSAKeyGen() { Core().UILessRSAKeyGen(); }

void CTolv_Interface::pay(const char *order_id, const char *pay_channel, bool enable_parent,
                          int style, bool period_pay)
{
    Core().Pay(order_id, pay_channel, enable_parent, style, true, period_pay);
}

void CTolv_Interface::closePay()
{
    Core().ClosePay();
}

bool CTolv_Interface::SubscriptionPay(const char *order_id, const char *text)
{
    return Core().SubscriptionPay(order_id, text);
}

bool CTolv_Interface::SubscriptionPaymentManage()
{
    return Core().SubscriptionPaymentManage();
}

bool CTolv_Interface::GetUserSubscriptionPaymentInfo()
{
    return Core().GetUserSubscriptionPaymentInfo();
}

bool CTolv_Interface::IsSwitchOnH5Payment()
{
    return Core().IsSwitchOnH5Payment();
}

void CTolv_Interface::DaskPayPurchase(const char *text)
{
    Core().DaskPayPurchase(text ? text : "");
}
void CTolv_Interface::InitAAS(const char *billing_game_id, const char *sign_key,
                              const char *login_channel, const char *udid, const char *main_host,
                              const char *rules_host)
{
    Core().InitAAS(billing_game_id, sign_key, login_channel, udid, main_host, rules_host);
}

void CTolv_Interface::UpdateAasAcountPlatform(const char *platform)
{
    Core().UpdateAasAcountPlatform(platform);
}

void CTolv_Interface::UpdateAasMainHost(const char *host)
{
    Core().UpdateAasMainHost(host);
}

void CTolv_Interface::UpdateAasClientLoginSn(const char *sn)
{
    Core().UpdateAasClientLoginSn(sn);
}

void CTolv_Interface::UpdateTimetipPosition(int h_align, int v_align, int dx, int dy)
{
    Core().UpdateTimetipPosition(h_align, v_align, dx, dy);
}

void CTolv_Interface::SetAgeTipsAttributes(int owner_kind, int h_align, int v_align, int dx,
                                           int dy, int width, int height)
{
    Core().SetAgeTipsAttributes(owner_kind, h_align, v_align, dx, dy, width, height);
}

void CTolv_Interface::CheckEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                                       const char *username, int guide, const char *text)
{
    Core().CheckEnterWithSn(client_login_sn, aid, uid, username, guide, text);
}

void CTolv_Interface::RoleEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                                      const char *username, const char *role_id, int host_id)
{
    Core().RoleEnterWithSn(client_login_sn, aid, uid, username, role_id, host_id);
}

void CTolv_Interface::RoleQuit()
{
    Core().RoleQuit();
}

const char *CTolv_Interface::QueryAASLeftTime()
{
    return Core().QueryAASLeftTime();
}

void CTolv_Interface::DisableAutoTimeoutAlert(bool disabled)
{
    Core().DisableAutoTimeoutAlert(disabled);
}

void CTolv_Interface::ShowAasTimeoutAlert()
{
    Core().ShowAasTimeoutAlert();
}
void CTolv_Interface::TestAasAlert(const char *text)
{
    Core().TestAasAlert(text);
}

void CTolv_Interface::TestAasRules(const char *text)
{
    Core().TestAasRules(text);
}

void CTolv_Interface::TestNoticeForm(const char *text)
{
    Core().TestNoticeForm(text);
}

void CTolv_Interface::TestRealnameForm(const char *message, const char *rules)
{
    Core().TestRealnameForm(message, rules);
}

} // namespace Tolv
