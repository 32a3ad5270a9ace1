#include "common_params.h"

#include "hardware_info.h"
#include "init_parameters.h"
#include "machine_id.h"
#include "request_hooks.h"
#include "system_util.h"

#include <QGuiApplication>
#include <QScreen>

#include <mutex>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr std::size_t kDeviceNameUnits = 15;

// A text kept once a probe has given it; an empty result is asked for again next time.
class CachedProbe
{
public:
    explicit CachedProbe(std::string (*probe)())
        : m_probe(probe)
    {}

    std::string Get()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_value.empty())
            m_value = m_probe();
        return m_value;
    }

private:
    std::string (*m_probe)();
    std::mutex m_lock;
    std::string m_value;
};

// The kernel release cut to major.minor.patch ("6.1.0-18-amd64" gives "6.1.0"); missing numbers
// are 0.
std::string ProbeOsVersion()
{
    utsname names{};
    if (::uname(&names) != 0)
        return std::string();
    const char *at = names.release;
    std::string version;
    for (int part = 0; part < 3; ++part) {
        std::string number;
        while (*at >= '0' && *at <= '9')
            number += *at++;
        version += (part ? "." : "") + (number.empty() ? std::string("0") : std::to_string(std::stoul(number)));
        if (*at == '.' && at[1] >= '0' && at[1] <= '9')
            ++at;
        else
            at = "";
    }
    return version;
}

std::string ProbeMac()
{
    return GetMacAddress().first;
}

// The host name, cut to 15 UTF-16 units without splitting a character.
std::string ProbeDeviceName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    const QString text = QString::fromUtf8(name);
    QString cut = text.left(int(kDeviceNameUnits));
    if (cut.size() == int(kDeviceNameUnits) && QChar(cut.back()).isHighSurrogate())
        cut.chop(1);
    return cut.toStdString();
}

// The virtual desktop's width*height; empty without a screen.
std::string ProbeResolution()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::string();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::string();
    const QRect desktop = screen->virtualGeometry();
    if (desktop.isEmpty())
        return std::string();
    return std::to_string(desktop.width()) + '*' + std::to_string(desktop.height());
}

CachedProbe g_osVersion{&ProbeOsVersion};
CachedProbe g_mac{&ProbeMac};
CachedProbe g_deviceName{&ProbeDeviceName};
CachedProbe g_resolution{&ProbeResolution};

} // namespace

std::string GetOsVersionText()
{
    return g_osVersion.Get();
}

void AddCommonParams(RequestParams &params)
{
    const InitParameters init = GetInitParameters();
    const RequestHooks hooks = CurrentRequestHooks();
    const auto intOption = [&hooks](const char *key) { return hooks.intOption ? hooks.intOption(key) : 0; };
    const auto textOption = [&hooks](const char *key) {
        return hooks.textOption ? hooks.textOption(key) : std::string();
    };

    params["game_id"] = init.game_id;
    params["gv"] = GetGameVersionText();
    params["cv"] = HookText(hooks.clientVersion);
    params["updater_cv"] = HookText(hooks.updaterVersion);
    params["app_type"] = "games";
    params["app_mode"] = init.debug ? "1" : "2";
    params["app_channel"] = init.channel;
    params["arch"] = "win_x64";
    params["sv"] = GetOsVersionText();
    params["process_id"] = std::to_string(::getpid());
    params["jf_game_id"] = HookText(hooks.jfGameId);
    if (intOption("tolv_option_is_jf_test_env"))
        params["gas_env"] = "test";
    if (intOption("tolv_option_web_verify_is_outer_browser_open") == 1)
        params["is_outer_browser_open"] = "1";
    if (std::string pid = textOption("tolv_option_bill_pid"); !pid.empty())
        params["bill_pid"] = std::move(pid);
    if (std::string extra = textOption("tolv_option_custom_device_info"); !extra.empty())
        params["_cloud_extra_base64"] = std::move(extra);
    params["mcount_transaction_id"] = HookText(hooks.nextTransactionId);
    params["vsk_transaction_id"] = HookText(hooks.vskTransactionId);
    params["transid"] = HookText(hooks.transId);
    params["mcount_app_key"] = HookText(hooks.appKey);
}

RequestParams BuildDeviceInfoJson()
{
    return {
        {"mac", g_mac.Get()},
        {"unique_id", GetMachineIdDigest()},
        {"brand", "Microsoft"},
        {"device_name", g_deviceName.Get()},
        {"device_type", "Computer"},
        {"device_model", "pc_mode"},
        {"resolution", g_resolution.Get()},
        {"system_name", "windows"},
        {"system_version", GetOsVersionText()},
    };
}
