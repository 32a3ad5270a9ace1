#include "core/LogicRequest.h"

#include "core/AppEnvironment.h"
#include "model/RepositoryModel.h"
#include "model/VideoCardModel.h"

#include "ModelProvider.h"
#include "ReplyParsing.h"
#include "Runner.h"
#include "SystemInfo.h"

#include <QDateTime>

#include <spdlog/spdlog.h>

namespace postupdate {
namespace {

// ["a","b"]: the names are not escaped.
std::string bracketed(const QStringList &names)
{
    std::string text = "[";
    for (int i = 0; i < names.size(); ++i)
        text += (i ? ",\"" : "\"") + names[i].toStdString() + "\"";
    return text + "]";
}

// The typed call's shape: a game id of 0 or less gets the initial reply through the pool, as a
// reply would come, with nothing sent.
template<class Resp>
void send(int appId, const std::string &path, RequestImpl::Parameters parameters,
          std::function<void(Resp)> callback)
{
    if (appId <= 0) {
        Runner::runInThreadPool([callback] { callback(Resp()); });
        return;
    }
    auto response = std::make_shared<Resp>();
    auto request = std::make_shared<RequestImpl>(
        response,
        [callback](const std::shared_ptr<ResponseBase> &reply) {
            callback(*std::static_pointer_cast<Resp>(reply));
        },
        std::move(parameters));
    request->doRequest(RequestImpl::kGet, path, false);
}

} // namespace

nlohmann::json getCommonHeaders()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto cards = ModelProvider::getModel<VideoCardModel>();
    AppEnvironment &environment = AppEnvironment::instance();
    nlohmann::json headers = nlohmann::json::object();
    headers["cv"] = "w" + (repository ? repository->upgradeInstallerVersion().toStdString() : "");
    headers["channel"] = repository ? repository->channel().toStdString() : "platform";
    headers["timestamp"] = std::to_string(QDateTime::currentSecsSinceEpoch());
    headers["region"] = environment.region();
    headers["locale"] = environment.locale();
    headers["deviceid"] = environment.deviceId();
    headers["os-ver"] = Util::getOsVersion().toStdString();
    headers["is-preview"] = environment.clientWebHost();
    if (cards) {
        const QStringList adapters = cards->displayDevices();
        if (!adapters.isEmpty())
            headers["gpus"] = bracketed(adapters);
        const QStringList drivers = cards->gpuDriverVersions();
        if (!drivers.isEmpty())
            headers["gpu-drivers"] = bracketed(drivers);
    }
    headers["cpu"] = Util::cpuBrand().left(48).toStdString();
    headers["memorysize"] = std::to_string(Util::getTotalMemoryGB());
    headers["is-laptop"] = Util::hasBattery() ? "1" : "0";
    try {
        SPDLOG_INFO("headers:{}", headers.dump());
    } catch (const nlohmann::json::exception &e) {
        SPDLOG_WARN("json throw an error on dump: {}, {}", e.what(), e.id);
    }
    return headers;
}

RequestImpl::RequestImpl(std::shared_ptr<ResponseBase> response, Completion completion,
                         Parameters parameters, HTTP http)
    : m_response(std::move(response))
    , m_completion(std::move(completion))
    , m_parameters(std::move(parameters))
    , m_http(http)
{}

std::string RequestImpl::encodeQueryValue(const std::string &value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '=') {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xf];
        }
    }
    return encoded;
}

void RequestImpl::doRequest(int method, const std::string &path, bool fullUrl)
{
    std::string url = fullUrl ? path : AppEnvironment::instance().apiBaseUrl() + path;
    if (!m_parameters.empty()) {
        url += '?';
        bool first = true;
        for (const auto &[name, value] : m_parameters) {
            url += (first ? "" : "&") + name + "=" + encodeQueryValue(value);
            first = false;
        }
    }
    nlohmann::json headers = getCommonHeaders();
    headers["Content-Type"] = "application/json";
    HTTP::HeaderList lines;
    for (const auto &[name, value] : headers.items())
        lines.push_back(name + ":" + value.get<std::string>());
    // Last, and after the log line: the token is never logged.
    lines.push_back("Cookie:" + AppEnvironment::instance().sessionCookie());
    Runner::runInThreadPool(
        [self = shared_from_this(), method, url, lines] { self->exchange(method, url, lines); });
}

void RequestImpl::exchange(int method, const std::string &url, const HTTP::HeaderList &headers)
{
    HttpState state;
    std::string body;
    bool completed = false;
    switch (method) {
    case kPost:
        completed = m_http.post(state, url, headers, {}, body, false);
        break;
    case kDelete:
        completed = m_http.del(state, url, headers, body);
        break;
    default:
        completed = m_http.get(state, url, headers, body);
        break;
    }
    ResponseBase &response = *m_response;
    if (!completed) {
        SPDLOG_ERROR("request error {} {} {}", url, state.errorCode, state.errorText);
        response.code = state.errorCode;
        response.msg = state.errorText;
    } else {
        SPDLOG_INFO("request: {}, response: {}", url, body);
        if (body != "ok") {
            try {
                const nlohmann::json document = replyparsing::parse(body);
                response.ok = state.responseCode >= 200 && state.responseCode <= 300;
                response.parseResp(document);
                if (!response.ok)
                    SPDLOG_ERROR("server error {} {} {} {}", url, state.responseCode, response.code,
                                 response.msg);
            } catch (const nlohmann::json::exception &e) {
                SPDLOG_ERROR("{}", e.what());
                response.msg = e.what();
            }
        }
    }
    m_completion(m_response);
}

void LogicRequest::getFileDistributionDownloadApp(
    int appId, const std::string &targetVersionCode, const std::string &grayscaleTags,
    const std::string &v2Dlcs, std::function<void(GameDownloadInfoResp)> callback)
{
    RequestImpl::Parameters parameters{{"app_id", std::to_string(appId)}, {"version", "1"}};
    if (!targetVersionCode.empty())
        parameters["target_version_code"] = targetVersionCode;
    if (!grayscaleTags.empty())
        parameters["grayscale_tags"] = grayscaleTags;
    if (!v2Dlcs.empty())
        parameters["v2_dlcs"] = v2Dlcs;
    send<GameDownloadInfoResp>(appId, "/app/v1/file_distribution/download_app",
                               std::move(parameters), std::move(callback));
}

void LogicRequest::getGameLibraryApp(int appId, int force,
                                     std::function<void(InstalledGameResp)> callback)
{
    send<InstalledGameResp>(appId, "/app/v1/game_library/app",
                            {{"app_id", std::to_string(appId)}, {"force", std::to_string(force)}},
                            std::move(callback));
}

} // namespace postupdate
