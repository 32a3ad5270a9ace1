// The downloader's deployment settings, read the way every program of the platform reads its
// service settings: the shared settings store when it holds the key, else the shipped default of
// the platform's data file. Keys live under "fetchrelay/". Values that are keys or tokens are
// never logged.
#pragma once

#include <string>
#include <vector>

namespace fetchrelay::settings {

// The distribution service's API host ("https://host[:port]", no trailing slash) of the live or
// qa deployment ("live", "qa") in one region.
std::string apiHost(const std::string &envName, bool oversea);
// The local development service ("http://127.0.0.1:7000" as shipped).
std::string devHost();
// An analytics app key by its build-setting name ("LiveTallyoCNAppKey", ...).
std::string tallyoAppKey(const std::string &name);
// The 8-character token after "b27_manager_" in the User-Agent.
std::string userAgentToken();
// The 32-byte master key of the signing-key files as 64 hex digits (may be missing or malformed;
// the reader reports that).
std::string masterKey();
// Seconds without a received byte after which a request without a deadline fails.
int httpStallSeconds();
// The extra trusted CA file (PEM) of the platform; empty for none.
std::string caFile();

// The analytics API base address of a region ("https://host[:port]", no trailing slash).
std::string tallyoApi(bool oversea);
// The HTTP-DNS servers ("host[:port]") built in for a region, and the region's server-list
// endpoint (empty: no update).
std::vector<std::string> httpDnsServers(bool oversea);
std::string httpDnsServerListUrl(bool oversea);
// The token sent as "AUTH-TOKEN" to the HTTP-DNS servers.
std::string httpDnsToken();

} // namespace fetchrelay::settings
