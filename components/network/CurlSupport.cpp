/*
 * Prepares libcurl easy handles and collects their replies. configureEasy puts one exchange on a
 * handle and registers appendToBody with the caller's BodySink, which libcurl then calls for each
 * piece of the reply. CurlList supplies the header lines and the address pins made by pinEntry,
 * and TrustedRoots the certificates. The handle keeps pointers to the lists, sink and request
 * body, so these stay alive until the transfer ends.
 */
#include "CurlSupport.h"

#include "ServiceSettings.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>

std::shared_ptr<const TrustedRoots> TrustedRoots::fromSettings()
{
    // Never destroyed: transfers may still run on other threads while the process exits.
    static auto &mutex = *new std::mutex;
    static auto &said = *new std::set<std::pair<std::string, bool>>; // each file named once

    const std::string path = ServiceSettings::text(QStringLiteral("service/caFile")).toStdString();
    if (path.empty())
        return none();
    const std::shared_ptr<const TrustedRoots> roots = fromFile(path);
    std::lock_guard<std::mutex> lock(mutex);
    // The outcome is part of the key: a file that turns from readable to unreadable is logged once
    // more, while repeats stay silent. The lock covers only this set and the logging, not the file
    // read above.
    if (said.emplace(path, roots != nullptr).second) {
        if (roots)
            SPDLOG_INFO("trusted CA file {}: {} certificate(s) beside the system roots", path,
                        roots->certificateCount());
        else
            SPDLOG_WARN("trusted CA file {} cannot be read; using the system roots alone", path);
    }
    return roots ? roots : none();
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
    // curl_slist_append copies the line and returns null on failure, leaving the old list intact;
    // keeping the old head then lets the destructor still free it.
    if (curl_slist *longer = curl_slist_append(m_list, line.c_str()))
        m_list = longer;
}

std::string pinEntry(const std::string &host, const std::string &port, const std::string &address)
{
    // Only an IPv6 address contains a colon: host "a.example", port "443" and address "::1" give
    // "a.example:443:[::1]".
    const bool ipv6 = address.find(':') != std::string::npos;
    return host + ':' + port + ':' + (ipv6 ? '[' + address + ']' : address);
}

size_t appendToBody(char *data, size_t size, size_t count, void *sink)
{
    constexpr curl_off_t kLargestReserve = curl_off_t(1) << 30;
    auto &body = *static_cast<BodySink *>(sink);
    const size_t bytes = size * count;
    // `received` never passes `limit`, so the subtraction cannot wrap. With limit 100 and 90
    // received, a piece of 20 exceeds the 10 left and is refused whole.
    if (body.limit > 0 && bytes > body.limit - body.received) {
        body.exceeded = true;
        return 0;
    }
    // No exception may cross libcurl's C frames, so a failed allocation becomes a short count.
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

void configureEasy(CURL *handle, const EasyTransfer &transfer, const CurlList &headers,
                   const CurlList &resolve, const TrustedRoots &roots, BodySink &sink)
{
    using Method = EasyTransfer::Method;
    curl_easy_setopt(handle, CURLOPT_URL, transfer.url.c_str());
    if (!headers.empty())
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    switch (transfer.method) {
    case Method::Get:
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        break;
    case Method::Post:
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        break;
    case Method::Patch:
        // Only the method word changes; the POSTFIELDS set below make libcurl send a body as for a
        // POST.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PATCH");
        break;
    case Method::Delete:
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    if (transfer.method == Method::Post || transfer.method == Method::Patch) {
        // The explicit size lets the body hold zero bytes. GET and DELETE ignore `body`.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, transfer.bodySize);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, transfer.body);
    }
    if (transfer.includeHeaders)
        curl_easy_setopt(handle, CURLOPT_HEADER, 1L);
    if (!resolve.empty())
        curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get());
    roots.secure(handle);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, transfer.connectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, transfer.timeoutMillis);
    // Refuses a reply whose declared length is too large before its body arrives, in which case
    // `exceeded` stays false; appendToBody catches replies that declare no length.
    if (sink.limit > 0)
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
}
