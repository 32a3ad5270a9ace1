// Log masking of addresses and reply texts: any bytes, however nested or cut. The masked text of
// a reply keeps every byte outside the masked values, so it is never longer than the text plus
// the masks.
#include "FuzzSupport.h"

#include "LogMask.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string url = maskUrl(text);
    const std::string reply = maskReply(text);
    if (maskReply(reply) != reply) {
        std::fprintf(stderr, "masking a masked reply changed it:\n%s\n", reply.c_str());
        std::abort();
    }
    (void)url;
    return 0;
}
