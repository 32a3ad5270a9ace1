// The trust every libcurl transfer of the project shares: the system roots plus the certificates
// of one PEM file (the devserver's CA, named by a setting), peer and host-name verification
// always on, and only http and https, redirections included. The system's CA bundle is read
// once per process and added to every connection's store with the file's roots: left to
// libcurl, each new connection would parse the whole bundle again. No Qt, no logging.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct x509_st;
struct x509_store_st;

class TrustedRoots
{
public:
    // The roots of the PEM file at `path`, each file read once per process. Null when the file
    // cannot be read (it is tried again next time: it may appear later).
    static std::shared_ptr<const TrustedRoots> fromFile(const std::string &path);
    // No roots beside the system store.
    static std::shared_ptr<const TrustedRoots> none();
    // The roots of libcurl's default CA bundle, read at the first call; null when libcurl names
    // none or it cannot be read, and libcurl then reads its defaults itself.
    static std::shared_ptr<const TrustedRoots> systemBundle();
    // The roots of the file that the setting "service/caFile" names, else none(); each file is
    // named in the log once. Defined by the `network` library, which reads the settings.
    static std::shared_ptr<const TrustedRoots> fromSettings();

    ~TrustedRoots();
    TrustedRoots(const TrustedRoots &) = delete;
    TrustedRoots &operator=(const TrustedRoots &) = delete;

    std::size_t certificateCount() const { return m_certificates.size(); }

    // Peer and host-name verification on, these roots added to the store, only http and https
    // (also for redirections), no signals. The roots must outlive the transfer.
    void secure(CURL *handle) const;

private:
    TrustedRoots() = default;
    static CURLcode addToStore(CURL *handle, void *sslContext, void *roots);
    void addTo(x509_store_st *store) const;

    std::vector<x509_st *> m_certificates;
};
