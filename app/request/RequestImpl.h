// One exchange with a web service: what a call sends, the response record the reply fills, and
// the completion that hands the filled record back.
//
// A request is always owned by shared pointers (makeRequest creates it). A sender builds the
// address, headers and body on the calling thread, runs the exchange, the parse and parseResp as
// one job on the global thread pool, and runs the completion once on the GUI thread. The
// completion does not run when the process has begun to quit or when the pool refused the job.
// getDNSFromNSTool is synchronous instead.
//
// Replies: a reply above 2 MiB (2097152 bytes) fails as a transport failure (code 63, "reply
// larger than 2097152 bytes"); a document nested deeper than 64 levels fails as text that is not
// JSON. A reply of exactly "ok" to the envelope senders reads as {"code":200,"msg":"ok"}.
//
// Log lines never hold credentials: query parameters and reply members that carry them are
// masked, and request bodies and headers are not logged. A reply is logged as its first 4 KiB at
// most, followed by its size when it was longer.
#pragma once

#include "ResponseBase.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class HTTP;

using ParamMap = std::unordered_map<std::string, std::string>;

// Method codes of the senders.
enum RequestMethod { kMethodPost = 0, kMethodGet = 1, kMethodDelete = 2, kMethodPatch = 3 };

class RequestImpl : public std::enable_shared_from_this<RequestImpl>
{
public:
    using Callback = std::function<void(std::shared_ptr<ResponseBase>)>;

    RequestImpl(std::shared_ptr<ResponseBase> response, Callback callback);

    std::shared_ptr<ResponseBase> response;
    Callback callback;
    nlohmann::json headers; // extra headers, merged over the common ones
    nlohmann::json body;    // the JSON body of POST and PATCH
    QByteArray fileData;    // the bytes doRequestFilePicker uploads
    ParamMap params;        // query parameters
    ParamMap formParams;    // the form body of a doRequestTolv POST

    void setParams(const ParamMap &newParams);

    // The platform's web API: the environment's API address followed by `path`, with the common
    // headers; or `path` as a full address without them. POST sends `body`, GET and DELETE the
    // query. Logs request and reply in one line.
    void doRequest(int method, std::string path, bool fullAddress);
    // As doRequest, with PATCH too (POST and PATCH send `body`, GET the query, DELETE neither).
    // Logs the reply in its own line.
    void doRequestEx(int method, std::string path, bool fullAddress);
    // A GET of a full address without headers; the reply text is kept unparsed in `raw`.
    void doRequestPureEx(const std::string &address);
    // A GET of a title's JSON document; a last line that begins with "#" is removed, comments
    // are allowed, and parseResp gets {"code":200,"data":document,"msg":"platform assemble"}.
    void doRequestT559Ex(const std::string &address);
    // The account SDK's service: accountSecurityUrl followed by `path`, form content type, no
    // common headers; POST sends `formParams` as a form.
    void doRequestTolv(int method, const std::string &path);
    // The file upload service: POST sends `fileData` as is, and the reply's signature header and
    // JSON line become {"body","filetype":2,"sign","time"}.
    void doRequestFilePicker(int method, const std::string &address);
    // The name-service tool, synchronous: a GET that follows redirections, with only the
    // X-AUTH headers (never sent to another host that a redirection names); the completion runs
    // on the calling thread before this returns. Returns the
    // response, or null when the process began to quit meanwhile (no completion then).
    std::shared_ptr<ResponseBase> getDNSFromNSTool(const std::string &address);

private:
    enum class Sender { Request, RequestEx, Tolv, T559, Pure, FilePicker };

    void sendEnvelope(Sender sender, int method, std::string path, bool fullAddress);
    void exchangeEnvelope(Sender sender, int method, const std::string &address,
                          const std::vector<std::string> &headerList, const std::string &bodyText);
    void exchangeT559(const std::string &address, const std::vector<std::string> &headerList);
    void exchangePure(const std::string &address);
    void exchangeFilePicker(int method, const std::string &address,
                            const std::vector<std::string> &headerList, const QByteArray &bytes);

    // After the exchange: whether the job goes on. It ends when the process is quitting (only
    // with `quitCheck`), and after a transport failure, which then goes to the completion.
    bool goesOn(bool arrived, bool quitCheck, const HTTP &http, const std::string &address);
    // The transport failure into the response, and its log line.
    void takeFailure(int errorCode, const std::string &errorMessage, const std::string &address);
    // Parses `text` into `document`; on failure logs the parser's text and keeps it as `msg`.
    bool parse(const std::string &text, bool allowComments, nlohmann::json &document);
    // `ok` by status, parseResp, and the "server error" line when not ok.
    void judge(int status, const std::string &address, const nlohmann::json &document);
    void logServerError(int status, const std::string &address) const;
    // Posts the completion to the GUI thread.
    void deliver();
};

// The value handle through which a call fills and sends one request; copies share it.
class Request
{
public:
    explicit Request(std::shared_ptr<RequestImpl> impl);

    Request &setJson(const nlohmann::json &body);
    Request &setParams(const ParamMap &params);
    void post(const std::string &path, bool fullAddress = false);
    void get(const std::string &path);
    void postEx(const std::string &path);
    void getEx(const std::string &path);
    void getPure(const std::string &address);

    // The request itself, for the calls that set headers or file bytes and use other senders.
    const std::shared_ptr<RequestImpl> &impl() const { return m_impl; }

private:
    std::shared_ptr<RequestImpl> m_impl;
};
