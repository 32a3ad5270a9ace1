#include "RequestImpl.h"

#include "AppEnvironment.h"
#include "CommonHeaders.h"
#include "LogMask.h"
#include "ReplyParsing.h"
#include "RequestHelpers.h"
#include "Runner.h"
#include "ServiceSettings.h"
#include "http.h"
#include "utils.h"

#include <spdlog/spdlog.h>

#include <QDateTime>

namespace {

// A longer reply fails its exchange (code 63); a log line shows at most the excerpt's length.
constexpr size_t kReplyLimit = 2097152;
constexpr size_t kLoggedExcerpt = 4096;
constexpr char kAcknowledgement[] = "ok";
constexpr char kNameServiceProject[] = "w89";
constexpr char kSignatureHeader[] = "X-Quib-Signature:";

// The JSON text of a body: compact, non-ASCII characters as UTF-8.
std::string bodyText(const nlohmann::json &body)
{
    return body.is_null() ? std::string()
                          : body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// `headers` merged over `object`; a failed merge leaves `object` as it was.
void mergeHeaders(nlohmann::json &object, const nlohmann::json &headers)
{
    if (headers.is_null())
        return;
    try {
        nlohmann::json merged = object;
        merged.update(headers);
        object = std::move(merged);
    } catch (const nlohmann::json::exception &) {
    }
}

// The start of a reply as the log shows it: masked, at most kLoggedExcerpt bytes of the reply
// (cut where a character starts), and the whole size when it was cut.
std::string excerpt(const std::string &reply)
{
    if (reply.size() <= kLoggedExcerpt)
        return maskReply(reply);
    size_t cut = kLoggedExcerpt;
    while (cut > 0 && (static_cast<unsigned char>(reply[cut]) & 0xC0) == 0x80)
        --cut;
    return maskReply(reply.substr(0, cut)) + "... (" + std::to_string(reply.size()) + " bytes)";
}

// A plain document wrapped as the web API's envelope.
nlohmann::json assembled(nlohmann::json document)
{
    return {{"code", 200}, {"data", std::move(document)}, {"msg", "platform assemble"}};
}

int64_t nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

std::vector<std::string> split(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string trimmed(const std::string &text)
{
    const char *space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The exchange of a method code; a code the sender does not perform fails with the HTTP
// object's initial values.
bool perform(HTTP &http, int method, bool patchAllowed, const std::string &address,
             const std::vector<std::string> &headers, const std::string &body, std::string &reply)
{
    switch (method) {
    case kMethodPost:
        return http.post(address, headers, body, reply, false);
    case kMethodGet:
        return http.get(address, headers, reply);
    case kMethodDelete:
        return http.del(address, headers, reply);
    case kMethodPatch:
        return patchAllowed && http.patch(address, headers, body, reply);
    default:
        return false;
    }
}

} // namespace

RequestImpl::RequestImpl(std::shared_ptr<ResponseBase> response, Callback callback)
    : response(std::move(response))
    , callback(std::move(callback))
{}

void RequestImpl::setParams(const ParamMap &newParams)
{
    params = newParams;
}

void RequestImpl::doRequest(int method, std::string path, bool fullAddress)
{
    sendEnvelope(Sender::Request, method, std::move(path), fullAddress);
}

void RequestImpl::doRequestEx(int method, std::string path, bool fullAddress)
{
    sendEnvelope(Sender::RequestEx, method, std::move(path), fullAddress);
}

void RequestImpl::sendEnvelope(Sender sender, int method, std::string path, bool fullAddress)
{
    const bool bearer = path.find("/api/v2/") != std::string::npos;
    std::string address = fullAddress ? path : AppEnvironment::instance().apiBaseUrl() + path;
    nlohmann::json headerObject = fullAddress ? nlohmann::json::object() : getCommonHeaders(bearer);
    mergeHeaders(headerObject, headers);

    std::string text;
    const bool sendsBody
        = method == kMethodPost || (sender == Sender::RequestEx && method == kMethodPatch);
    const bool sendsQuery
        = method == kMethodGet || (sender == Sender::Request && method == kMethodDelete);
    if (sendsBody)
        text = bodyText(body);
    if (sendsQuery && !params.empty())
        address += '?' + joinParams(params, "&");
    setBodyContentType(bearer, headerObject, text);

    Runner::runInThreadPool([self = shared_from_this(), sender, method, address,
                             headerList = toHeaderList(headerObject), text] {
        self->exchangeEnvelope(sender, method, address, headerList, text);
    });
}

void RequestImpl::doRequestTolv(int method, const std::string &path)
{
    std::string address = AppEnvironment::instance().accountSecurityUrl() + path;
    nlohmann::json headerObject = nlohmann::json::object();
    mergeHeaders(headerObject, headers);
    const std::string text = method == kMethodPost ? joinParams(formParams, "&") : std::string();
    if (!params.empty())
        address += '?' + joinParams(params, "&");
    setFormContentType(headerObject);

    Runner::runInThreadPool(
        [self = shared_from_this(), method, address, headerList = toHeaderList(headerObject),
         text] { self->exchangeEnvelope(Sender::Tolv, method, address, headerList, text); });
}

void RequestImpl::doRequestPureEx(const std::string &address)
{
    Runner::runInThreadPool([self = shared_from_this(), address] { self->exchangePure(address); });
}

void RequestImpl::doRequestT559Ex(const std::string &address)
{
    const nlohmann::json headerObject = {{"Content-Type", "application/json"}};
    Runner::runInThreadPool(
        [self = shared_from_this(), address, headerList = toHeaderList(headerObject)] {
            self->exchangeT559(address, headerList);
        });
}

void RequestImpl::doRequestFilePicker(int method, const std::string &address)
{
    nlohmann::json headerObject = nlohmann::json::object();
    mergeHeaders(headerObject, headers);
    setFormContentType(headerObject);
    Runner::runInThreadPool(
        [self = shared_from_this(), method, address, headerList = toHeaderList(headerObject),
         bytes = fileData] { self->exchangeFilePicker(method, address, headerList, bytes); });
}

std::shared_ptr<ResponseBase> RequestImpl::getDNSFromNSTool(const std::string &address)
{
    const std::string token
        = ServiceSettings::text(QStringLiteral("service/nsTool/token")).toStdString();
    const nlohmann::json headerObject
        = {{"X-AUTH-PROJECT", kNameServiceProject}, {"X-AUTH-TOKEN", "token." + token}};
    HTTP http(kReplyLimit);
    std::string reply;
    const bool arrived = http.getRedirection(address, toHeaderList(headerObject), reply);
    if (appQuitting)
        return nullptr;
    nlohmann::json document;
    if (!arrived)
        takeFailure(http.getErrorCode(), http.getErrorMessage(), address);
    else if (parse(reply, false, document))
        judge(http.getResponseCode(), address, assembled(std::move(document)));
    if (callback)
        callback(response);
    return response;
}

void RequestImpl::exchangeEnvelope(Sender sender, int method, const std::string &address,
                                   const std::vector<std::string> &headerList,
                                   const std::string &bodyText)
{
    HTTP http(kReplyLimit);
    std::string reply;
    const bool arrived
        = perform(http, method, sender == Sender::RequestEx, address, headerList, bodyText, reply);
    if (!goesOn(arrived, sender != Sender::Tolv, http, address))
        return;

    const std::string shownAddress = maskUrl(address);
    if (sender == Sender::Request) {
        SPDLOG_INFO("request: {}, response: {}", shownAddress, excerpt(reply));
    } else {
        SPDLOG_INFO("request {}", shownAddress);
        SPDLOG_INFO("response {}", excerpt(reply));
    }

    // A bare acknowledgement completes like an envelope that says so, so that its caller is
    // answered too.
    nlohmann::json document;
    if (reply == kAcknowledgement)
        judge(http.getResponseCode(), address, {{"code", 200}, {"msg", kAcknowledgement}});
    else if (parse(reply, false, document))
        judge(http.getResponseCode(), address, document);
    deliver();
}

void RequestImpl::exchangeT559(const std::string &address,
                               const std::vector<std::string> &headerList)
{
    HTTP http(kReplyLimit);
    std::string reply;
    const bool arrived = http.get(address, headerList, reply);
    if (!goesOn(arrived, true, http, address))
        return;

    std::string text = trimmed(reply);
    std::vector<std::string> lines = split(text, "\n");
    if (lines.size() >= 2 && startsWith(lines.back(), "#")) {
        lines.pop_back();
        text.clear();
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        SPDLOG_INFO("request info: {}, {}", maskUrl(address), excerpt(text));
    }
    nlohmann::json document;
    if (parse(text, true, document))
        judge(http.getResponseCode(), address, assembled(std::move(document)));
    deliver();
}

void RequestImpl::exchangePure(const std::string &address)
{
    HTTP http(kReplyLimit);
    std::string reply;
    if (!goesOn(http.get(address, {}, reply), false, http, address))
        return;
    SPDLOG_INFO("request {}", maskUrl(address));
    SPDLOG_INFO("response {}", excerpt(reply));
    response->ok = Util::isHttpSuccess(http.getResponseCode());
    response->raw = std::move(reply);
    if (!response->ok)
        logServerError(http.getResponseCode(), address);
    deliver();
}

void RequestImpl::exchangeFilePicker(int method, const std::string &address,
                                     const std::vector<std::string> &headerList,
                                     const QByteArray &bytes)
{
    HTTP http(kReplyLimit);
    std::string reply;
    const bool arrived
        = method == kMethodPost
              ? http.post(address, headerList, bytes.constData(), bytes.size(), reply, true)
              : perform(http, method, false, address, headerList, {}, reply);
    if (!goesOn(arrived, true, http, address))
        return;

    SPDLOG_INFO("request {}", maskUrl(address));
    try {
        std::string signature;
        std::string bodyLine;
        for (const std::string &line : split(reply, "\r\n")) {
            if (startsWith(line, kSignatureHeader)) {
                const size_t start = sizeof kSignatureHeader - 1;
                signature = line.substr(start, line.find(':', start) - start);
            } else if (!line.empty() && line.front() == '{' && line.back() == '}') {
                bodyLine = line;
            }
        }
        const nlohmann::json record
            = {{"body", bodyLine}, {"filetype", 2}, {"sign", signature}, {"time", nowSeconds()}};
        judge(http.getResponseCode(), address, record);
    } catch (const std::exception &e) {
        SPDLOG_ERROR("{}", e.what());
        response->msg = e.what();
    }
    deliver();
}

bool RequestImpl::goesOn(bool arrived, bool quitCheck, const HTTP &http, const std::string &address)
{
    if (quitCheck && appQuitting)
        return false;
    if (arrived)
        return true;
    takeFailure(http.getErrorCode(), http.getErrorMessage(), address);
    deliver();
    return false;
}

void RequestImpl::takeFailure(int errorCode, const std::string &errorMessage,
                              const std::string &address)
{
    response->code = errorCode;
    response->msg = errorMessage;
    SPDLOG_ERROR("request error {} {} {}", maskUrl(address), errorCode, errorMessage);
}

bool RequestImpl::parse(const std::string &text, bool allowComments, nlohmann::json &document)
{
    try {
        document = replyparsing::parse(text, allowComments);
        return true;
    } catch (const nlohmann::json::parse_error &e) {
        // The parser's text ends with an excerpt of the reply ("; last read: ..."), which may hold
        // a ticket or a token: only the error and its position are kept.
        std::string message = e.what();
        message = message.substr(0, message.find("; last read"));
        SPDLOG_ERROR("{}", message);
        response->msg = message;
        return false;
    } catch (const std::exception &e) {
        SPDLOG_ERROR("{}", e.what());
        response->msg = e.what();
        return false;
    }
}

void RequestImpl::judge(int status, const std::string &address, const nlohmann::json &document)
{
    response->ok = Util::isHttpSuccess(status);
    response->parseResp(document);
    if (!response->ok)
        logServerError(status, address);
}

void RequestImpl::logServerError(int status, const std::string &address) const
{
    SPDLOG_ERROR("server error {} {} {} {}", maskUrl(address), status, response->code,
                 response->msg);
}

void RequestImpl::deliver()
{
    Runner::runInMainThread([self = shared_from_this()] {
        if (self->callback)
            self->callback(self->response);
    });
}

Request::Request(std::shared_ptr<RequestImpl> impl)
    : m_impl(std::move(impl))
{}

Request &Request::setJson(const nlohmann::json &body)
{
    m_impl->body = body;
    return *this;
}

Request &Request::setParams(const ParamMap &params)
{
    m_impl->params = params;
    return *this;
}

void Request::post(const std::string &path, bool fullAddress)
{
    m_impl->doRequest(kMethodPost, path, fullAddress);
}

void Request::get(const std::string &path)
{
    m_impl->doRequest(kMethodGet, path, false);
}

void Request::postEx(const std::string &path)
{
    m_impl->doRequestEx(kMethodPost, path, false);
}

void Request::getEx(const std::string &path)
{
    m_impl->doRequestEx(kMethodGet, path, false);
}

void Request::getPure(const std::string &address)
{
    m_impl->doRequestPureEx(address);
}
