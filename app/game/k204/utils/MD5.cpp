/*
 * Wraps one OpenSSL digest context, allocated for the object's lifetime and restarted by each
 * init(), so one object can hash several inputs in turn.
 */
#include "MD5.h"

#include <openssl/evp.h>

#include <new>

MD5::MD5()
    : m_context(EVP_MD_CTX_new())
{
    if (!m_context)
        throw std::bad_alloc();
    init();
}

MD5::~MD5()
{
    EVP_MD_CTX_free(m_context);
}

void MD5::init()
{
    EVP_DigestInit_ex(m_context, EVP_md5(), nullptr);
}

void MD5::update(const void *bytes, std::size_t length)
{
    EVP_DigestUpdate(m_context, bytes, length);
}

void MD5::final(std::uint8_t digest[kDigestSize])
{
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_context, digest, &size);
}
