#include "mcount_impl.h"

#include "http.h"
#include "init_parameters.h"
#include "qlog.h"
#include "text_convert.h"
#include "time_util.h"
#include "tolv_config.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_interface.h"

#include <json/value.h>

namespace {

constexpr const char kMcountImplSource[] = "impl\\mcount_impl";
constexpr const char kAppVersion[] = "c4.17.2";
constexpr std::uint64_t kOnlineReportPeriodUs = 600000000;

int RecentAccountCount()
{
    std::vector<User> users;
    LoadRecentUsers(users);
    return int(users.size());
}

} // namespace

MCountImpl &MCountImpl::GetInstance()
{
    static MCountImpl instance;
    return instance;
}

MCountImpl::MCountImpl() = default;

MCountImpl::~MCountImpl()
{
    m_onlineTimer.Cancel();
}

std::int64_t MCountImpl::NowSeconds()
{
    return qbase::CurrentClock().UnixMicroseconds() / 1000000;
}

std::string MCountImpl::GetAppKey()
{
    return TolvConfig::Value("tolv/mcount/appKey");
}

void MCountImpl::Record(const std::string &key, const std::string &data, bool first, bool second)
{
    Json::Value value;
    if (!ParseJson(data, value))
        return;
    if (value.isNull())
        value = Json::Value(Json::objectValue);
    if (!value.isObject())
        return;
    const InitParameters parameters = GetInitParameters();
    User user;
    const bool signed_in = GetCurrentUser(user);
    value["app_ver"] = kAppVersion;
    value["game_id"] = parameters.game_id;
    value["udid"] = parameters.device_unique_id;
    value["user_id"] = signed_in ? user.id : std::string();
    value["transaction_id"] = NextTransactionId();
    const std::string text = JsonToString(value);
    CTolvImp &core = CTolvImp::GetInstance();
    core.PostToUiThread([&core, key, text, first, second] {
        if (Tolv::ApiCallBack *callback = core.GetCallback()) {
            callback->onMCountRecord(key.c_str(), text.c_str(), first, second);
            return;
        }
        qbase::LogPrintHooked(6, kMcountImplSource, __LINE__,
                        "mcount record failed, pCallback null, key=%s, segjson=%s", key.c_str(),
                        text.c_str());
    });
}

void MCountImpl::RecordEvent(const std::string &event_name, const std::string &login_type,
                             const std::string &is_webview, const std::string &result,
                             const std::string &code, const std::string &status)
{
    Json::Value data(Json::objectValue);
    if (!event_name.empty())
        data["event_name"] = event_name;
    Json::Value event_data(Json::objectValue);
    if (!login_type.empty())
        event_data["login_type"] = login_type;
    const std::pair<const char *, const std::string *> numbers[] = {
        {"is_webview", &is_webview}, {"result", &result}, {"code", &code}};
    for (const auto &[name, text] : numbers) {
        if (!text->empty())
            event_data[name] = std::atoi(text->c_str());
    }
    if (!event_data.empty())
        data["event_data"] = event_data;
    data["status"] = status.empty() ? 0 : std::atoi(status.c_str());
    Record("channel_login_flow", JsonToString(data), false, true);
}

void MCountImpl::RecordClick(const std::string &page_name, const std::string &button_name,
                             bool first)
{
    Json::Value data(Json::objectValue);
    data["page_name"] = page_name;
    data["button_name"] = button_name;
    Record("click", JsonToString(data), first, true);
}

void MCountImpl::RecordPage(const std::string &page_name, bool first)
{
    if (page_name.empty())
        return;
    Json::Value data(Json::objectValue);
    data["page_name"] = page_name;
    Record("page", JsonToString(data), first, true);
}

void MCountImpl::RecordLoadSkin(bool success, const std::string &version, int type, int code)
{
    Json::Value data(Json::objectValue);
    data["result"] = success ? "success" : "fail";
    data["version"] = version;
    data["type"] = std::to_string(type);
    data["code"] = code;
    Record("load_skin", JsonToString(data), false, true);
}

void MCountImpl::RecordLoginFinish(const std::string &result)
{
    Json::Value data(Json::objectValue);
    data["result"] = result;
    data["account_num"] = RecentAccountCount();
    Record("login_finish", JsonToString(data), false, true);
}

void MCountImpl::RecordLoginResult(bool success, int login_type)
{
    Json::Value data(Json::objectValue);
    data["result"] = success ? "success" : "cancel";
    if (success)
        data["login_type"] = login_type;
    data["account_num"] = RecentAccountCount();
    if (success) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_onlineStart = NowSeconds();
    }
    Record("login_finish", JsonToString(data), false, true);
}

int MCountImpl::ServerApiStatus(int curl_code, int http_code)
{
    switch (curl_code) {
    case 28:
        return -1;
    case 26:
        return -2;
    case 35:
    case 51:
        return -3;
    case 6:
        return -4;
    case 9:
        return -5;
    default:
        return http_code < 0 ? 0 : http_code;
    }
}

void MCountImpl::RecordServerApi(const qbase::Http &request, bool via_http_dns, bool first)
{
    const std::string url = request.GetUrl();
    Json::Value data(Json::objectValue);
    data["url"] = url.substr(0, url.find('?'));
    data["response_time"] = request.GetTotalTime() * 1000;
    data["status"] = ServerApiStatus(request.GetResultCode(), request.GetResponseCode());
    data["http_dns"] = via_http_dns;
    Record("server_api", JsonToString(data), first, true);
}

void MCountImpl::RecordSimpleEvent(const std::string &key, bool first)
{
    Record(key, "{}", first, true);
}

void MCountImpl::RecordRawInfo(const std::string &text)
{
    Json::Value value;
    if (!ParseJson(text, value) || !value.isObject())
        return;
    const Json::Value &raw = value["raw_info"];
    const Json::Value &key = raw.isObject() ? raw["key"] : Json::Value::nullSingleton();
    const Json::Value &segmentation =
        raw.isObject() ? raw["segmentation"] : Json::Value::nullSingleton();
    Record(key.isString() ? key.asString() : std::string(), JsonToString(segmentation), false,
           false);
}

void MCountImpl::StartOnlineReportTimer()
{
    m_onlineTimer.Start(kOnlineReportPeriodUs, this, &MCountImpl::ReportOnline);
}

void MCountImpl::ReportOnline()
{
    User user;
    if (!GetCurrentUser(user))
        return;
    const std::int64_t now = NowSeconds();
    std::int64_t start;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        start = m_onlineStart;
        if (now < start)
            return;
        m_onlineStart = now;
    }
    Json::Value interval(Json::objectValue);
    interval["start"] = Json::Int64(start);
    interval["stop"] = Json::Int64(now);
    Json::Value data(Json::objectValue);
    data["online_intervals"].append(interval);
    Record("tolv_online_report", JsonToString(data), false, true);
}

void MCountImpl::StopOnlineCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_onlineStart = kClosed;
}

std::string MCountImpl::NextTransactionId()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_baseTransactionId.empty())
        qbase::LogPrintHooked(6, kMcountImplSource, __LINE__, "mcount base transaciton id empty");
    if (m_transactionId.empty())
        m_transactionId = m_baseTransactionId + std::to_string(++m_counter);
    return m_transactionId;
}

void MCountImpl::ResetTransactionId()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_transactionId.clear();
}

void MCountImpl::RestartTransactionIds()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_transactionId.clear();
    m_counter = 0;
}

std::string MCountImpl::GetTransId() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_transId;
}

std::string MCountImpl::GetVskTransactionId() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_vskTransactionId;
}

std::string MCountImpl::GetAasVskTransactionId() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_aasVskTransactionId;
}

void MCountImpl::SetTransId(const std::string &id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_transId = id;
}

void MCountImpl::SetVskTransactionId(const std::string &id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_vskTransactionId = id;
}

void MCountImpl::SetAasVskTransactionId(const std::string &id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_aasVskTransactionId = id;
}

void MCountImpl::SetConfig(const Tolv::MCountConfig &config)
{
    if (!config.transaction_id)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_baseTransactionId = config.transaction_id;
}
