// The game's options: SetOption applies a row of the option table; the flows read the values
// through the getters, which hand out copies.
#include "tolv_imp.h"

#include "account_model.h"
#include "host_config.h"
#include "init_parameters.h"
#include "qlog.h"
#include "request_builders.h"
#include "system_util.h"
#include "tolv_data_storage.h"

#include <QApplication>
#include <QMessageBox>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

constexpr char kOptionsSource[] = "impl\\tolv_imp";

// The first IPv4 address of the local host name; empty when it has none.
std::string FirstLocalIpv4()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return std::string();
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> held(found, &::freeaddrinfo);
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    return ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) ? text : std::string();
}

} // namespace

void CTolvImp::SetOption(const char *key, const void *value)
{
    qbase::LogPrintHooked(8, kOptionsSource, __LINE__, "--- game call setOption, key is %s",
                          key ? key : "");
    if (!key || !value) {
        qbase::LogPrintHooked(6, kOptionsSource, __LINE__, "--- setOption key or value is NULL");
        return;
    }
    if (IsUnsupportedOptionKey(key)) {
        qbase::LogPrintHooked(8, kOptionsSource, __LINE__, "[%s] deprecated", key);
        return;
    }
    const OptionRow *row = FindOptionRow(key);
    if (!row) {
        qbase::LogPrintHooked(6, kOptionsSource, __LINE__,
                              "--- setOption params unsupported: key[%s]", key);
        return;
    }
    try {
        ApplyOption(*row, ReadOptionValue(*row, value));
    } catch (const std::exception &error) {
        qbase::LogPrintHooked(6, kOptionsSource, __LINE__, "--- setOption failed: key[%s] %s", key,
                              error.what());
    }
}

void CTolvImp::ApplyOption(const OptionRow &row, const OptionValue &value)
{
    const bool accepted = AcceptsOptionValue(row, value);
    if (!accepted && row.refusedLine) {
        qbase::LogPrintHooked(6, kOptionsSource, __LINE__, "%s",
                              RefusedOptionLine(row, value).c_str());
        return;
    }
    if ((accepted || row.logsRefused) && (!row.afterInitOnly || m_callback)) {
        OptionLineContext context;
        context.storedNumber = accepted ? value.number : m_options.Number(row.key);
        // The host table is made on first use from the configuration file: an option that
        // shows no version must not make it before the game's configuration is in place.
        if (std::find(std::begin(row.lines), std::end(row.lines), OptionLine::ClientVersion)
            != std::end(row.lines))
            context.clientVersion = HostConfig::GetInstance().GetClientVersion();
        for (const std::string &line : OptionLines(row, value, context))
            qbase::LogPrintHooked(8, kOptionsSource, __LINE__, "%s", line.c_str());
    }
    if (!accepted)
        return;

    switch (row.effect) {
    case OptionEffect::Store:
        m_options.Set(row.key, value.number, value.text);
        break;
    case OptionEffect::Environment:
        HostConfig::GetInstance().SetEnvironment(value.number);
        break;
    case OptionEffect::RealnameGuideEnvironment:
        HostConfig::GetInstance().SetRealnameGuideEnvironment(value.number);
        break;
    case OptionEffect::HostAddress:
        (HostConfig::GetInstance().*row.hostAddress)(value.text);
        break;
    case OptionEffect::DataPath: {
        std::string folder = value.text;
        if (folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        SetDataPathOption(folder);
        break;
    }
    case OptionEffect::ParentWindow:
        if (value.window)
            ModifyInitParameters([&value](InitParameters &p) { p.parent_window = value.window; });
        break;
    case OptionEffect::SaveAccountInstead: {
        const int save = value.number ? 1 : 2;
        SetOption("tolv_option_save_account_in_login", &save);
        break;
    }
    case OptionEffect::OldTokenCheck:
    case OptionEffect::NewTokenCheck:
        ShowTokenCheck(row.effect == OptionEffect::NewTokenCheck);
        break;
    }
}

// The two diagnostic boxes: the service's answer for the signed-in user's token.
void CTolvImp::ShowTokenCheck(bool token_check)
{
    if (!IsOnUiThread() || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qbase::LogPrintHooked(6, kOptionsSource, __LINE__,
                              "token check box not shown: not on the init thread");
        return;
    }
    User user;
    Device device;
    std::string error;
    std::string text = "please login first";
    if (GetCurrentUser(user) && GetDeviceInfo(device, error, false)) {
        CheckTokenResponse reply;
        if (token_check)
            RequestUsersCheckToken(reply, device.id, user.id, user.token, FirstLocalIpv4());
        else
            RequestGamesDevicesUsers(reply, device.id, user.id, user.token);
        text = reply.code == 0 ? reply.user.text : "invalid";
    }
    QMessageBox::information(nullptr, QString::fromLatin1(token_check ? "new" : "old"),
                             QString::fromStdString(text));
}

void CTolvImp::ResetOptionsAtRelease()
{
    for (const OptionRow &row : OptionRows()) {
        if (!row.resetAtRelease)
            continue;
        if (row.effect == OptionEffect::DataPath)
            SetDataPathOption({});
        else if (row.effect == OptionEffect::ParentWindow)
            ModifyInitParameters([](InitParameters &p) { p.parent_window = 0; });
        else
            m_options.Reset(row.key);
    }
}

int CTolvImp::GetIntOption(const std::string &key) const
{
    return m_options.Number(key);
}

int CTolvImp::GetBindMobileParentWindowOption() const
{
    return m_options.Number(kBindMobileParentWindowOption);
}

std::string CTolvImp::GetTextOption(const std::string &key) const
{
    return m_options.Text(key);
}
