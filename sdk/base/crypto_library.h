// The library's own OpenSSL context (internal to the base library).
//
// It loads the "legacy" and "default" providers, so RC4, RC2, CAST5, DES and MD4 work here without
// touching the OpenSSL state of the game that loaded us. Every cipher, digest and key of the base
// library is fetched from it.
#pragma once

typedef struct ossl_lib_ctx_st OSSL_LIB_CTX;

namespace qbase {

// Made on first use, never freed: threads may still encipher while the process exits. Null when
// a provider cannot be loaded.
OSSL_LIB_CTX *CryptoLibrary();

} // namespace qbase
