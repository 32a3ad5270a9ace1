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
