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

std::shared_ptr<const TrustedRoots> TrustedRoots::systemBundle()
{
    static const auto &bundle = *new std::shared_ptr<const TrustedRoots>([] {
        std::shared_ptr<const TrustedRoots> roots;
        CURL *probe = curl_easy_init();
        char *path = nullptr;
        if (probe && curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path)
            roots = fromFile(path);
        curl_easy_cleanup(probe);
        return roots;
    }());
    return bundle;
}

void TrustedRoots::addTo(X509_STORE *store) const
{
    for (X509 *certificate : m_certificates)
        X509_STORE_add_cert(store, certificate); // a root already there is no error worth a stop
}

CURLcode TrustedRoots::addToStore(CURL *, void *sslContext, void *roots)
{
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    if (const std::shared_ptr<const TrustedRoots> bundle = systemBundle())
        bundle->addTo(store);
    static_cast<const TrustedRoots *>(roots)->addTo(store);
    ERR_clear_error();
    return CURLE_OK;
}

void TrustedRoots::secure(CURL *handle) const
{
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const bool bundleRead = systemBundle() != nullptr;
    if (bundleRead) // the callback adds the bundle's roots, read once
        curl_easy_setopt(handle, CURLOPT_CAINFO, static_cast<char *>(nullptr));
    if (bundleRead || !m_certificates.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &TrustedRoots::addToStore);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
    }
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
}
