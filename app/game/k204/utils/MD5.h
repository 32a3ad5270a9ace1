// A plain MD5 digest context (RFC 1321) over OpenSSL's digest: init, any number of updates, final.
#pragma once

#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;

class MD5
{
public:
    static constexpr std::size_t kDigestSize = 16;

    MD5();
    ~MD5();
    MD5(const MD5 &) = delete;
    MD5 &operator=(const MD5 &) = delete;

    // Starts a new digest; the constructor already did.
    void init();
    void update(const void *bytes, std::size_t length);
    // Writes the 16 digest bytes; init() starts the next digest.
    void final(std::uint8_t digest[kDigestSize]);

private:
    evp_md_ctx_st *m_context;
};
