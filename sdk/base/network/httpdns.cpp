#include "httpdns.h"

#include "encoding.h"
#include "http.h"
#include "qlog.h"
#include "string_util.h"
#include "time_util.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <utility>

namespace HttpDns {
namespace {

const char kHttpdnsSource[] = "base\\network\\httpdns";
const char kProjectWord[] = "tolv";
constexpr std::int64_t kTimeoutMicroseconds = 5'000'000;

struct Entry
{
    std::string current;
    std::vector<std::string> addresses;
    std::int64_t expiry = 0; // seconds since 1970
    std::set<std::string> ports;
};

struct State
{
    std::mutex lock;
    std::string lookupServer;
    std::string serverListUrl;
    std::string token;
    std::map<std::string, Entry> cache;
    // Serialises the server-list fetch; `listFetched` is guarded by it.
    std::mutex fetchLock;
    bool listFetched = false;
};

// Never destroyed: request threads may still resolve while the process exits.
State &state()
{
    static State &state = *new State;
    return state;
}

std::int64_t NowSeconds()
{
    return qbase::CurrentClock().UnixMicroseconds() / 1000000;
}

bool IsDnsName(const std::string &host)
{
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    });
}

bool IsPort(const std::string &port)
{
    return !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// The host between `begin` and the next "/" of `text` (else the next "?"), its port noted.
bool HostAt(const std::string &text, std::size_t begin, std::string &host)
{
    std::size_t end = text.find('/', begin);
    if (end == std::string::npos)
        end = text.find('?', begin);
    if (end == std::string::npos)
        return false;
    std::string found = text.substr(begin, end - begin);
    const std::size_t colon = found.find(':');
    if (colon != std::string::npos) {
        const std::string port = found.substr(colon + 1);
        found.erase(colon);
        if (IsDnsName(found) && IsPort(port)) {
            std::lock_guard<std::mutex> lock(state().lock);
            state().cache[found].ports.insert(port);
        }
    }
    host = found;
    return true;
}

bool ParseJson(const std::string &text, Json::Value &value)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}

// The addresses and time-to-live of a lookup reply, when it has them all.
bool ParseLookup(const std::string &reply, std::vector<std::string> &addresses, int &ttl)
{
    Json::Value root;
    if (!ParseJson(reply, root) || !root.isObject())
        return false;
    const Json::Value &addrs = root["addrs"];
    const Json::Value &time = root["ttl"];
    if (!addrs.isArray() || addrs.empty() || !time.isInt() || time.asInt() <= 0)
        return false;
    for (const Json::Value &address : addrs) {
        if (!address.isString())
            return false;
        addresses.push_back(address.asString());
    }
    ttl = time.asInt();
    return true;
}

// Runs the server-list fetch once (until Reset); later lookups wait for it.
void FetchServerListOnce()
{
    std::lock_guard<std::mutex> fetch(state().fetchLock);
    if (std::exchange(state().listFetched, true))
        return;
    UpdateServerAddress();
}

} // namespace

void SetServerListUrl(const std::string &url)
{
    if (url.empty())
        return;
    std::lock_guard<std::mutex> lock(state().lock);
    state().serverListUrl = url;
}

void SetLookupServer(const std::string &server)
{
    if (server.empty())
        return;
    std::lock_guard<std::mutex> lock(state().lock);
    state().lookupServer = server;
}

void Reset()
{
    std::lock_guard<std::mutex> fetch(state().fetchLock);
    std::lock_guard<std::mutex> lock(state().lock);
    state().listFetched = false;
    state().lookupServer.clear();
    state().cache.clear();
}

void SetDefaultLookupServer(const std::string &server)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (state().lookupServer.empty())
        state().lookupServer = server;
}

void SetAccessToken(const std::string &token)
{
    if (token.empty())
        return;
    std::lock_guard<std::mutex> lock(state().lock);
    state().token = token;
}

void BuildResolveList(qbase::Http &http)
{
    std::vector<std::string> entries;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        const std::int64_t now = NowSeconds();
        for (const auto &[host, entry] : state().cache) {
            if (entry.current.empty() || entry.expiry < now)
                continue;
            std::set<std::string> ports = entry.ports;
            ports.insert({"80", "443"});
            for (const std::string &port : ports)
                entries.push_back(host + ':' + port + ':' + entry.current);
        }
    }
    if (!entries.empty())
        http.SetResolveList(entries);
}

bool HasResolvedHost(const std::string &url, const std::string &reply_headers)
{
    std::string host;
    if (!HostFromRedirect(reply_headers, host) && !HostFromUrl(url, host))
        return false;
    return !ResolveHost(host).empty();
}

std::string ResolveHost(const std::string &host)
{
    FetchServerListOnce();
    if (!IsDnsName(host)) {
        qbase::LogPrint(8, kHttpdnsSource, __LINE__, "httpDNS: not a host name, not looked up");
        return {};
    }
    std::string server, token;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        const auto known = state().cache.find(host);
        if (known != state().cache.end() && !known->second.addresses.empty()
            && NowSeconds() <= known->second.expiry) {
            Entry &entry = known->second;
            auto at = std::find(entry.addresses.begin(), entry.addresses.end(), entry.current);
            if (at == entry.addresses.end() || std::next(at) == entry.addresses.end())
                entry.current = PickRandomAddress(entry.addresses);
            else
                entry.current = *std::next(at);
            return entry.current;
        }
        server = state().lookupServer;
        token = state().token;
    }

    qbase::Http http;
    http.AddHeader("AUTH-PROJECT", kProjectWord);
    http.AddHeader("AUTH-TOKEN", token);
    http.SetTimeout(kTimeoutMicroseconds);
    std::string reply;
    const int result = http.RequestBody("https://" + server + "/v2/?domain=" + host, reply, true);
    qbase::LogPrint(16, kHttpdnsSource, __LINE__, "\nhttpDNS request: %s\nreply: %s", host.c_str(),
                    reply.c_str());
    std::vector<std::string> addresses;
    int ttl = 0;
    if (result != 0 || !ParseLookup(reply, addresses, ttl))
        return {};

    std::lock_guard<std::mutex> lock(state().lock);
    Entry &entry = state().cache[host];
    entry.addresses = std::move(addresses);
    entry.current = PickRandomAddress(entry.addresses);
    entry.expiry = NowSeconds() + ttl;
    return entry.current;
}

void UpdateServerAddress()
{
    std::string url;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        url = state().serverListUrl;
    }
    qbase::Http http;
    http.SetTimeout(kTimeoutMicroseconds);
    std::string reply;
    const int result = http.RequestBody(url, reply, true);
    qbase::StringRemoveBlanks(reply);
    qbase::LogPrint(16, kHttpdnsSource, __LINE__, "updateHttpDNSIP \nrequest url: %s\nreply: %s",
                    "(server list)", reply.c_str());
    std::string decoded;
    Json::Value root;
    if (result != 0 || !qbase::Base64Decode(reply, decoded) || !ParseJson(decoded, root)
        || !root.isObject())
        return;
    const Json::Value &mainland = root["mainland"];
    if (!mainland.isArray() || mainland.empty() || !mainland[0].isString())
        return;
    std::lock_guard<std::mutex> lock(state().lock);
    state().lookupServer = mainland[0].asString();
}

bool HostFromUrl(const std::string &url, std::string &host)
{
    const std::size_t slashes = url.find("//");
    return slashes != std::string::npos && HostAt(url, slashes + 2, host);
}

bool HostFromRedirect(const std::string &reply_headers, std::string &host)
{
    const int status = StatusCodeFromHeaders(reply_headers);
    if (status != 301 && status != 302)
        return false;
    std::string lower = reply_headers;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::size_t location = lower.find("location: ");
    if (location == std::string::npos)
        return false;
    const std::size_t scheme = reply_headers.find("://", location);
    return scheme != std::string::npos && HostAt(reply_headers, scheme + 3, host);
}

int StatusCodeFromHeaders(const std::string &reply_headers)
{
    const std::size_t first = reply_headers.find(' ');
    if (first == std::string::npos)
        return 0;
    const std::size_t second = reply_headers.find(' ', first + 1);
    if (second == std::string::npos)
        return 0;
    int status = 0;
    for (std::size_t i = first + 1; i < second && i < first + 10; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(reply_headers[i])))
            break;
        status = status * 10 + (reply_headers[i] - '0');
    }
    return status;
}

std::string PickRandomAddress(std::vector<std::string> &addresses)
{
    if (addresses.empty())
        return {};
    std::mt19937 generator(std::random_device{}());
    std::shuffle(addresses.begin(), addresses.end(), generator);
    return addresses.front();
}

} // namespace HttpDns
