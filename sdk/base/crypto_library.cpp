#include "crypto_library.h"

#include <openssl/crypto.h>
#include <openssl/provider.h>

namespace qbase {

OSSL_LIB_CTX *CryptoLibrary()
{
    static OSSL_LIB_CTX *const library = [] {
        OSSL_LIB_CTX *context = OSSL_LIB_CTX_new();
        if (context && OSSL_PROVIDER_load(context, "legacy")
            && OSSL_PROVIDER_load(context, "default"))
            return context;
        OSSL_LIB_CTX_free(context);
        return static_cast<OSSL_LIB_CTX *>(nullptr);
    }();
    return library;
}

} // namespace qbase
