#include "CurlSupport.h"

#include "ServiceSettings.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <spdlog/spdlog.h>

#include <map>
#include <mutex>
#include <set>

struct TrustedRootsLoader
{
    static std::shared_ptr<const TrustedRoots> load(const std::string &path)
    {
        auto roots = std::shared_ptr<TrustedRoots>(new TrustedRoots);
        BIO *file = BIO_new_file(path.c_str(), "r");
        if (!file)
            return nullptr;
        while (X509 *certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr))
            roots->m_certificates.push_back(certificate);
        BIO_free(file);
        ERR_clear_error(); // the end of the file reads as an error
        SPDLOG_INFO("trusted CA file {}: {} certificate(s) beside the system roots", path,
                    roots->m_certificates.size());
        return roots;
    }
};

std::shared_ptr<const TrustedRoots> TrustedRoots::fromSettings()
{
    // Never destroyed: transfers may still run on other threads while the process exits.
    static auto &mutex = *new std::mutex;
    // Each file is read, and named in the log, once.
    static auto &loaded = *new std::map<std::string, std::shared_ptr<const TrustedRoots>>;
    static auto &missing = *new std::set<std::string>; // said once per file
    static const auto &none = *new std::shared_ptr<const TrustedRoots>(new TrustedRoots);

    const std::string path = ServiceSettings::text(QStringLiteral("service/caFile")).toStdString();
    if (path.empty())
        return none;
    std::lock_guard<std::mutex> lock(mutex);
    auto &roots = loaded[path];
    if (!roots) {
        roots = TrustedRootsLoader::load(path);
        if (!roots) {
            if (missing.insert(path).second)
                SPDLOG_WARN("trusted CA file {} cannot be read; using the system roots alone",
                            path);
            loaded.erase(path); // tried again next time: the file may appear later
            return none;
        }
    }
    return roots;
}

TrustedRoots::~TrustedRoots()
{
    for (X509 *certificate : m_certificates)
        X509_free(certificate);
}

CURLcode TrustedRoots::addToStore(CURL *, void *sslContext, void *roots)
{
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    for (X509 *certificate : static_cast<const TrustedRoots *>(roots)->m_certificates)
        X509_STORE_add_cert(store, certificate); // a root already there is no error worth a stop
    ERR_clear_error();
    return CURLE_OK;
}

void TrustedRoots::secure(CURL *handle) const
{
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_certificates.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &TrustedRoots::addToStore);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
    }
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
}

CurlList::CurlList(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        append(line);
}

CurlList::~CurlList()
{
    curl_slist_free_all(m_list);
}

void CurlList::append(const std::string &line)
{
    if (curl_slist *longer = curl_slist_append(m_list, line.c_str()))
        m_list = longer;
}

std::string pinEntry(const std::string &host, const std::string &port, const std::string &address)
{
    const bool ipv6 = address.find(':') != std::string::npos;
    return host + ':' + port + ':' + (ipv6 ? '[' + address + ']' : address);
}

size_t appendToBody(char *data, size_t size, size_t count, void *sink)
{
    constexpr curl_off_t kLargestReserve = curl_off_t(1) << 30;
    auto &body = *static_cast<BodySink *>(sink);
    const size_t bytes = size * count;
    if (body.limit > 0 && bytes > body.limit - body.received) {
        body.exceeded = true;
        return 0;
    }
    try {
        if (!body.sized) {
            body.sized = true;
            curl_off_t declared = -1;
            curl_easy_getinfo(body.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            if (declared > 0 && declared <= kLargestReserve
                && (body.limit == 0 || static_cast<size_t>(declared) <= body.limit))
                body.output.reserve(body.output.size() + static_cast<size_t>(declared));
        }
        body.output.append(data, bytes);
        body.received += bytes;
    } catch (const std::exception &) {
        return 0; // out of memory: libcurl ends the transfer with a write error
    }
    return bytes;
}
