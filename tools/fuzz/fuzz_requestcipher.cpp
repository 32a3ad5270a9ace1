// The request cipher's decoder (push texts and scrambled bodies from the server): any text is
// decoded or refused without a fault, and what it decodes encodes back to a text that decodes to
// the same bytes.
#include "FuzzSupport.h"

#include "RequestCipher.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::isolate();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string plain = RequestCipher::encrypt_decode(text);
    if (plain == text || plain.empty())
        return 0;
    const std::string again = RequestCipher::encrypt_decode(RequestCipher::encrypt_encode(plain));
    if (again != plain) {
        std::fprintf(stderr, "decoded text does not survive an encode and decode\n");
        std::abort();
    }
    return 0;
}
