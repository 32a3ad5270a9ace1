#include "quay_light_impl.h"

#include "dask_pay_worker.h"
#include "qlog.h"
#include "qrcode_login.h"
#include "qrcode_model.h"
#include "request_builders.h"
#include "tolv_imp.h"

#include <json/reader.h>

#include <memory>

namespace {

constexpr const char kSource[] = "impl\\quay_light_impl";
constexpr const char kOwnChannel[] = "orlimar";

CTolvImp &Core()
{
    return CTolvImp::GetInstance();
}

// The string member `name` of `root`, else empty.
std::string StringMember(const Json::Value &root, const char *name)
{
    const Json::Value &member = root[name];
    return member.isString() ? member.asString() : std::string();
}

} // namespace

QuaylightImpl &QuaylightImpl::GetInstance()
{
    static QuaylightImpl instance;
    return instance;
}

int QuaylightImpl::FailureCodeOf(int platformCode)
{
    if (platformCode == 0)
        return 0;
    if (platformCode >= 1 && platformCode <= 12)
        return 3;
    if (platformCode >= 100 && platformCode <= 102)
        return platformCode - 96;
    return 8;
}

void QuaylightImpl::ReportFailure(int code)
{
    Core().CallbackLoginFailed(code, Core().TranslateTextUtf8("login_fail_with_network_error"));
}

void QuaylightImpl::Login()
{
    qbase::LogPrintHooked(
        14, kSource, __LINE__,
        "QuayLightLogin, silent login with native sdk, usercenter auto ban logout");
    const int ban = 1;
    Core().SetOption("tolv_option_usercenter_logout_ban", &ban);
    DaskPayWorker &worker = DaskPayWorker::GetInstance();
    if (!m_ready) {
        m_ready = worker.LoadLibraryAndCheckVersion();
        if (!m_ready)
            qbase::LogPrintHooked(6, kSource, __LINE__, "QuayLight sdk load fail");
        else
            m_ready = worker.Init();
        if (!m_ready) {
            qbase::LogPrintHooked(6, kSource, __LINE__,
                                  "silent QuayLight login failed, native sdk error");
            qbase::LogPrintHooked(
                6, kSource, __LINE__,
                "Login from QuayLight failed, please check the login status of QuayLight");
            ReportFailure(7);
            return;
        }
    }
    worker.GetTicket(
        [this](bool success, int code, const std::string &ticket, const std::string &message) {
            OnGetTicket(success, code, ticket, message);
        });
}

void QuaylightImpl::OnGetTicket(bool success, int code, const std::string &ticket,
                                const std::string &message)
{
    Core().PostToUiThread([this, success, code, ticket, message] {
        HandleTicketResult(success, code, ticket, message);
    });
}

void QuaylightImpl::HandleTicketResult(bool success, int code, const std::string &ticket,
                                       const std::string &message)
{
    if (!success) {
        qbase::LogPrintHooked(6, kSource, __LINE__,
                              "QuayLight silent login, get user ticket failed, code:%d, message:%s",
                              code, message.c_str());
        qbase::LogPrintHooked(6, kSource, __LINE__,
                              "QuayLight login failed, cannot get ticket from quaylight");
        ReportFailure(FailureCodeOf(code));
        return;
    }
    qbase::LogPrintHooked(14, kSource, __LINE__, "QuayLight silent login, get user ticket success");
    std::string text = ticket;
    const std::string replacement = Core().GetTextOption("__tolv_option_b27_thirdparty_ticket");
    if (!replacement.empty()) {
        qbase::LogPrintHooked(
            8, kSource, __LINE__,
            "Only for qa test befor B27 release their SDK and Store!Use the ticket "
            "json from __tolv_option_b27_thirdparty_ticket_json!");
        text = replacement;
    }

    // A bare number or string is valid JSON too, and an opaque ticket may be one: only an
    // object is a ticket with a channel.
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string error;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &error) || !root.isObject()) {
        qbase::LogPrintHooked(
            8, kSource, __LINE__,
            "QuayLight silent login, user ticket is not a json, treate as a orlimar ticket");
        Core().TicketLogin(text, true, false);
        return;
    }
    const std::string channel = StringMember(root, "login_channel");
    const std::string channelTicket = StringMember(root, "ticket");
    if (channel == kOwnChannel) {
        qbase::LogPrintHooked(14, kSource, __LINE__,
                              "QuayLight silent login, ticket for orlimar, do ticket login");
        Core().TicketLogin(channelTicket, true, false);
        return;
    }
    qbase::LogPrintHooked(14, kSource, __LINE__, "QuayLight silent login, ticket for channel:%s",
                          channel.c_str());
    ExchangeTokenLogin(channelTicket);
}

void QuaylightImpl::ExchangeTokenLogin(const std::string &ticket)
{
    qbase::LogPrintHooked(
        14, kSource, __LINE__,
        "QuayLight silent login, ticket for thridparty channel, do exchange token");
    // The device may be fetched and the exchange waits for the service: both stay off the
    // game's UI thread.
    const bool posted = Core().PostToNetThread([this, ticket] {
        Device device;
        std::string error;
        const bool haveDevice = Core().GetDeviceInfo(device, error, true);
        QrCodeLoginExchangeTokenResponse reply;
        User user;
        if (haveDevice) {
            RequestUsersLoginQrcodeExchangeToken(reply, device.id, device.key, ticket);
            if (reply.code == 0) {
                std::string name; // a client_data without a display name leaves it empty
                QrCodeLogin::DisplayNameOf(reply.user.client_data, name);
                user = QrCodeLogin::ExchangedUser(reply, name);
            }
        }
        const int code = reply.code;
        Core().PostToUiThread(
            [this, haveDevice, code, user] { FinishExchange(haveDevice, code, user); });
    });
    if (!posted)
        ReportFailure(1);
}

void QuaylightImpl::FinishExchange(bool haveDevice, int code, const User &user)
{
    if (!haveDevice) {
        qbase::LogPrintHooked(
            6, kSource, __LINE__,
            "QuayiLight silent login for thirdparty channel failed, init device failed");
        qbase::LogPrintHooked(
            6, kSource, __LINE__,
            "QuayLight login failed, thirdparty channel login cannot init device");
        ReportFailure(1);
        return;
    }
    if (code != 0) {
        qbase::LogPrintHooked(
            6, kSource, __LINE__,
            "QuayiLight silent login for thirdparty channel failed, exchange token failed");
        qbase::LogPrintHooked(
            6, kSource, __LINE__,
            "QuayLight login failed, thirdparty channel login exchange token failed");
        ReportFailure(1);
        return;
    }
    LoginCallbackParams result;
    result.code = 0;
    result.user = user;
    result.login_mode = 4;
    Core().DeliverLoginResult(std::move(result));
}
