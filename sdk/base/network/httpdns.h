// HttpDns: asks the HTTP-DNS service for a host's addresses after a failed exchange, keeps them
// for the time-to-live the service gives, and pins the host to one of them in every later
// exchange (libcurl's resolve list), so URLs keep their host names and TLS its name check.
//
// One process-wide cache behind one lock, never held across an exchange. Only DNS names
// (letters, digits, "-" and ".") are looked up: a host taken from a reply that holds anything
// else is refused, so a reply cannot add parameters to the lookup. The lookup server, the
// server-list URL and the access token are settings; none of them is logged.
#pragma once

#include <string>
#include <vector>

namespace qbase {
class Http;
}

namespace HttpDns {

// Replace the settings when the text is not empty.
void SetServerListUrl(const std::string &url);
void SetLookupServer(const std::string &server); // host or address, optionally ":port"
// The lookup server to ask until the server list names one: taken only while none is set.
void SetDefaultLookupServer(const std::string &server);
// Forgets the looked-up addresses, the lookup server and the server list's fetch (the next
// lookup fetches it again); the settings above stay.
void Reset();
void SetAccessToken(const std::string &token);

// Gives `http` the pins of every host with a fresh address ("host:port:address" for ports 80,
// 443 and the ports seen for it, ordered as text); leaves its list alone when there are none.
void BuildResolveList(qbase::Http &http);
// After a failed exchange: the host of a 301 or 302 redirect in `reply_headers`, else the URL's,
// is looked up; true when an address came back (the caller then retries once).
bool HasResolvedHost(const std::string &url, const std::string &reply_headers);
// The host's current address, rotating through a fresh list or asking the service; empty when
// there is none. The first call of the process fetches the server list first.
std::string ResolveHost(const std::string &host);
// Fetches the server list and takes its first mainland server as the lookup server.
void UpdateServerAddress();

// The host of a URL (from after "//" to the next "/", else the next "?"); a port after it is
// noted for that host. False when there is none.
bool HostFromUrl(const std::string &url, std::string &host);
// The host of a 301 or 302 reply's "Location:" (any case); its port noted as above.
bool HostFromRedirect(const std::string &reply_headers, std::string &host);
// The status of the first status line; 0 when it has none.
int StatusCodeFromHeaders(const std::string &reply_headers);
// Shuffles the list and gives its first element; empty for an empty list.
std::string PickRandomAddress(std::vector<std::string> &addresses);

} // namespace HttpDns
