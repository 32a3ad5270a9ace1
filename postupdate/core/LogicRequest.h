// The post-update program's two web API calls. Each exchange is a GET to the live web API with
// the common headers, run on the global thread pool; the caller's callback runs exactly once, on
// a pool thread, with a copy of the typed reply: after a transport failure (code = libcurl's
// code), a reply that is not JSON (code -1, msg = the parser's text), a reply body "ok" (not
// successful), or for a game id of 0 or less (nothing sent). A reply is successful when its HTTP
// status lies between 200 and 300; the caller also checks its code.
#pragma once

#include "core/datatypes/PostUpdateData.h"
#include "core/network/http/HTTP.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace postupdate {

// The common headers of every request, without the cookie: name -> text, in byte order of the
// names. Logged as "headers:{…}".
nlohmann::json getCommonHeaders();

class RequestImpl : public std::enable_shared_from_this<RequestImpl>
{
public:
    enum Method { kGet = 1, kPost = 2, kDelete = 3 };
    using Completion = std::function<void(const std::shared_ptr<ResponseBase> &)>;
    using Parameters = std::map<std::string, std::string>;

    RequestImpl(std::shared_ptr<ResponseBase> response, Completion completion,
                Parameters parameters, HTTP http = HTTP());

    // Builds the URL (the web API base and `path`, or `path` itself with `fullUrl`), the query
    // and the header lines, and starts the exchange on the pool; returns at once.
    void doRequest(int method, const std::string &path, bool fullUrl);

    // A query value as sent: letters, digits and "-_.~=" stay, a blank becomes "+", every
    // other byte "%XX".
    static std::string encodeQueryValue(const std::string &value);

private:
    void exchange(int method, const std::string &url, const HTTP::HeaderList &headers);

    std::shared_ptr<ResponseBase> m_response;
    Completion m_completion;
    Parameters m_parameters;
    HTTP m_http;
};

class LogicRequest
{
public:
    // "/app/v1/file_distribution/download_app": "app_id", "version" = "1", and each of
    // "target_version_code", "grayscale_tags", "v2_dlcs" when not empty.
    static void getFileDistributionDownloadApp(int appId, const std::string &targetVersionCode,
                                               const std::string &grayscaleTags,
                                               const std::string &v2Dlcs,
                                               std::function<void(GameDownloadInfoResp)> callback);
    // "/app/v1/game_library/app": "app_id" and "force".
    static void getGameLibraryApp(int appId, int force,
                                  std::function<void(InstalledGameResp)> callback);
};

} // namespace postupdate
