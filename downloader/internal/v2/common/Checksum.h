// Block checksums and digests: the weak rolling checksum, XXH64 hex digests, the block lookup
// table that finds an old block by its checksums, and the read window over an old file.
#pragma once

#include "SumHead.h"

#include "Io.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fetchrelay::common {

// The weak rolling checksum over signed bytes, four bytes a step: s1 = sum x[i],
// s2 = sum (n - i) x[i], result (s1 mod 2^16) + (s2 mod 2^16) * 2^16.
std::uint32_t Checksum1(std::string_view x);
// XXH64 (seed 0) as 16 lower-case hex digits.
std::string Checksum3(std::string_view x);
std::string CalcXXHash(std::string_view x);
// (s mod 2^16 + s div 2^16) mod 2^16.
std::uint16_t tagOf(std::uint32_t sum1);

struct target
{
    std::int32_t index; // position in Sums
    std::uint16_t tag;
};

// The entries sorted by tag then index, and each tag's first sorted position.
std::pair<std::vector<target>, std::map<std::uint16_t, std::size_t>>
generateHashTable(const SumHead &head);

class FileMatcher
{
public:
    FileMatcher(std::shared_ptr<SumHead> head, std::int32_t blockLen);

    // The old block with b's tag whose Sum2 and Len equal b's, the lowest position first.
    const SumBuf *FindSameSumBuf(const SumBuf &b);

    std::shared_ptr<SumHead> Head;

private:
    std::vector<target> m_targets;
    std::map<std::uint16_t, std::size_t> m_tagTable;
    std::int32_t m_blockLen;
};

// The bytes a window request gave: a view into the window (valid until the next request on it),
// or a copy.
struct PtrResult
{
    std::string_view view;
    std::string copy;
    bool copied = false;
    Error err;
    std::string msg;

    std::string_view bytes() const { return copied ? std::string_view(copy) : view; }
};

// A read window over one old file.
class MapStruct
{
public:
    MapStruct(std::string path, std::int64_t fileSize, std::unique_ptr<io::ReadSeekCloser> f,
              std::int64_t defWindowSize);

    PtrResult ptr(std::int64_t offset, std::int32_t length, bool copy);
    Error Close();

private:
    std::string path;
    std::int64_t fileSize;
    std::int64_t pOffset = 0;
    std::int64_t pFdOffset = 0;
    std::vector<char> window;
    std::int64_t pSize = 0;
    std::int64_t pLen = 0;
    std::int64_t defWindowSize;
    std::unique_ptr<io::ReadSeekCloser> f;
    Error err;
};

} // namespace fetchrelay::common
