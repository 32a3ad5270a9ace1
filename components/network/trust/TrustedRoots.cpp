#include "TrustedRoots.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>

std::shared_ptr<const TrustedRoots> TrustedRoots::fromFile(const std::string &path)
{
    // Never destroyed: transfers may still run on other threads while the process exits.
    static auto &mutex = *new std::mutex;
    static auto &loaded = *new std::map<std::string, std::shared_ptr<const TrustedRoots>>;

    std::lock_guard<std::mutex> lock(mutex);
    const auto known = loaded.find(path);
    if (known != loaded.end())
        return known->second;
    BIO *file = BIO_new_file(path.c_str(), "r");
    if (!file)
        return nullptr;
    std::shared_ptr<TrustedRoots> roots(new TrustedRoots);
    while (X509 *certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr))
        roots->m_certificates.push_back(certificate);
    BIO_free(file);
    ERR_clear_error(); // the end of the file reads as an error
    loaded.emplace(path, roots);
    return roots;
}

std::shared_ptr<const TrustedRoots> TrustedRoots::none()
{
    static const auto &none = *new std::shared_ptr<const TrustedRoots>(new TrustedRoots);
    return none;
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
