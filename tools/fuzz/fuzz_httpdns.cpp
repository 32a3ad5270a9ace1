// The HTTP-DNS replies: the first byte selects the reader, the rest is the body as a server sent
// it. 0: a server's answer for a host (JSON); 1: the "/hdserver" list (Base64 of JSON).
#include "FuzzSupport.h"

#include "httpdns.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::isolate();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string body(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        try {
            const httpdns::QueryReply reply = httpdns::parseQueryReply(body);
            (void)reply;
        } catch (const std::exception &) {
        }
        return 0;
    }
    const httpdns::ServerListResult list = httpdns::Resolver::parseServerList(body);
    if (list.valid != (!list.mainland.empty() || !list.oversea.empty())) {
        std::fprintf(stderr, "a server list's validity does not follow its entries\n");
        std::abort();
    }
    return 0;
}
