// The downloader's single HTTP requests (manifests and service calls): each attempt asks the CDN
// fail-over manager which address to use and whether to resolve it through HTTP-DNS, logs the
// peer's certificates and reports how it went. Retrying is the caller's business.
#pragma once

#include "base/task/Error.h"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace fetchrelay::base {

// One attempt's address, domain, the domain's index in the backup ring (-1: the address's own
// host) and whether its host is resolved through HTTP-DNS.
struct FailOverAdvice
{
    std::string Url;
    std::string Domain;
    int DomainIndex = -1;
    bool UseHttpDns = false;
};

// The CDN fail-over manager as the requests use it (the manager installs itself).
class CdnFailOver
{
public:
    virtual ~CdnFailOver() = default;
    virtual FailOverAdvice GetAdvice(const std::string &rawUrl, bool isCdn, int retryCount) = 0;
    virtual void ReportFailure(const FailOverAdvice &advice) = 0;
    virtual void ReportSuccess(const FailOverAdvice &advice) = 0;
};

// The HTTP-DNS client: the address a connection to the URL's host goes to, as a CURLOPT_RESOLVE
// entry ("host:port:address"); empty to use the system resolver (switch off, look-up failed).
class HttpDnsClient
{
public:
    virtual ~HttpDnsClient() = default;
    virtual std::string pin(const std::string &url) = 0;
};

// Installs the process's manager and HTTP-DNS client (null: none; then every attempt keeps its
// address and the system resolver).
void SetCdnFailOver(std::shared_ptr<CdnFailOver> manager);
void SetHttpDnsClient(std::shared_ptr<HttpDnsClient> client);

struct HttpResponse
{
    long StatusCode = 0;
    std::vector<std::string> HeaderLines;
    std::string Body;
};

// The text escaped for a URL query (a space becomes "+", bytes other than letters, digits and
// "-_.~" become %XX).
std::string QueryEscape(const std::string &text);

// "b27_manager_" followed by the 8-character token of the settings.
std::string HttpUserAgent();

// Any HTTP status is a response; a transport failure is the error. HttpPost sends no body.
Result<HttpResponse> HttpGet(const std::string &url, bool isCdn, int alreadyRetryTimes);
Result<HttpResponse> HttpPost(const std::string &url, bool isCdn, int alreadyRetryTimes);

// Logs the certificates of a finished transfer's TLS connection (subject common name, serial
// number in decimal), or that there was no TLS connection.
void LogHttpCertInfo(CURL *handle);

// For a transfer without a whole-request deadline: a connect time-out of 30 s, and no received
// byte for "fetchrelay/httpStallSeconds" ends it with an error. Also asks for the certificates.
void GuardWithoutDeadline(CURL *handle);

} // namespace fetchrelay::base
