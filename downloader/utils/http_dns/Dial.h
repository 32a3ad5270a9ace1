// Connections made by the downloader itself for libcurl: a dial to "host:port" under a context,
// the HTTP-DNS dial rule (one of the first three resolved addresses, falling back to an ordinary
// dial), and the curl callbacks through which a transfer's connections are made so (curl's
// open-socket callback dials, the sockopt callback reports the socket as connected).
#pragma once

#include "base/task/Context.h"

#include <curl/curl.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace fetchrelay::http_dns {

// Resolves a host name to address texts.
class HostLookup
{
public:
    virtual ~HostLookup() = default;
    virtual Result<std::vector<std::string>> LookupHost(const ContextPtr &ctx,
                                                        const std::string &host)
        = 0;
};

// The system resolver's answer for a host: its distinct address texts in the resolver's order, and
// the resolver's error text ("<nil>" when it succeeded).
struct SystemAddresses
{
    std::vector<std::string> addrs;
    std::string err;
    bool ok() const { return err == "<nil>"; }
};
SystemAddresses systemLookup(const std::string &host);

// A connected socket (caller owns it) or the error.
using DialFunc = std::function<Result<int>(const ContextPtr &ctx, const std::string &network,
                                           const std::string &address)>;

// "host:port" split; "[v6]:port" gives the bare v6 address. False when it has no port.
bool SplitHostPort(const std::string &address, std::string &host, std::string &port);
// "host:port", or "[host]:port" when the host holds a colon.
std::string JoinHostPort(const std::string &host, const std::string &port);

// Connects to `address` with the system resolver (each resolved address in turn); ends at once
// when `ctx` ends, and after 30 s per address.
Result<int> ordinaryDial(const ContextPtr &ctx, const std::string &network,
                         const std::string &address);

// How many leading addresses the dial rule picks among.
constexpr std::size_t DNSRandomDialCount = 3;

// One of the first DNSRandomDialCount of `ips` (not empty), chosen at random.
const std::string &pickDialAddress(const std::vector<std::string> &ips);

// The log texts of a dial rule's failures (each followed by the network and the host or address).
struct DialTexts
{
    const char *splitFailed;
    const char *lookupFailed;
    const char *noAddress;
    const char *dialFailed;
};
// HTTP-DNS's texts, and those of the fetch queue's rule over the system resolver.
extern const DialTexts kHttpDnsDialTexts;
extern const DialTexts kSystemDialTexts;

// The dial rule: resolve the host with `resolver`, dial one of the first DNSRandomDialCount
// addresses chosen at random; after any failure (logged with `texts`), `dial` the requested
// address.
Result<int> randomDial(const ContextPtr &ctx, const std::string &network,
                       const std::string &address, HostLookup &resolver, const DialFunc &dial,
                       const DialTexts &texts = kHttpDnsDialTexts);

// What the curl callbacks of one transfer need; must outlive the transfer.
struct DialTarget
{
    ContextPtr ctx;
    std::string address; // "host:port" of the URL
    DialFunc dial;
    // A failure that the dial raised: held, since it must not unwind through libcurl; the
    // transfer then fails to connect, and its owner raises it again after the transfer.
    std::exception_ptr raised;
};

// Makes every connection of the transfer with `target->dial`.
void installDialer(CURL *handle, DialTarget *target);

} // namespace fetchrelay::http_dns
