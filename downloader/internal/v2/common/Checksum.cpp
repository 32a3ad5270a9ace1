/*
 * Computes the checksums that identify file blocks, finds an old block equal to a given one, and
 * serves byte ranges of an old file through a buffered window. A weak sum is folded into a 16-bit
 * tag, the blocks are sorted by tag, and a lookup scans one tag's run until Sum2 and Len agree.
 * MapStruct remembers its window's place and the reader's position between calls, so requests that
 * move forward reread little.
 */
#include "Checksum.h"

#include "base/log/Log.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>

namespace fetchrelay::common {

// Bytes count as signed, so 0xFF adds -1; wrap-around is harmless because just the low 16 bits of
// each sum are kept. For the bytes 1 2 3 4 5 the four-byte step gives s1 = 10 and s2 = 20, the
// tail makes them 15 and 35, and the result is 0x0023000F.
std::uint32_t Checksum1(std::string_view x)
{
    const auto *p = reinterpret_cast<const std::int8_t *>(x.data());
    const std::size_t n = x.size();
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::size_t i = 0;
    // n is unsigned, so n - 4 would wrap to a huge bound for shorter input. The strict bound
    // leaves the last one to four bytes to the tail loop.
    if (n > 4) {
        for (; i < n - 4; i += 4) {
            s2 += 4 * (s1 + std::uint32_t(p[i])) + 3 * std::uint32_t(p[i + 1])
                  + 2 * std::uint32_t(p[i + 2]) + std::uint32_t(p[i + 3]);
            s1 += std::uint32_t(p[i]) + std::uint32_t(p[i + 1]) + std::uint32_t(p[i + 2])
                  + std::uint32_t(p[i + 3]);
        }
    }
    for (; i < n; ++i) {
        s1 += std::uint32_t(p[i]);
        s2 += s1;
    }
    return (s1 & 0xFFFF) + ((s2 & 0xFFFF) << 16);
}

std::string CalcXXHash(std::string_view x)
{
    static const char hex[] = "0123456789abcdef";
    std::uint64_t v = XXH64(x.data(), x.size(), 0);
    std::string out(16, '0');
    for (int k = 15; k >= 0; --k, v >>= 4)
        out[std::size_t(k)] = hex[v & 0xF];
    return out;
}

std::string Checksum3(std::string_view x)
{
    return CalcXXHash(x);
}

// 0x0023000F gives 0x000F + 0x0023 = 0x0032; a carry out of 16 bits is dropped.
std::uint16_t tagOf(std::uint32_t sum1)
{
    return std::uint16_t((sum1 & 0xFFFF) + (sum1 >> 16));
}

std::pair<std::vector<target>, std::map<std::uint16_t, std::size_t>>
generateHashTable(const SumHead &head)
{
    std::vector<target> targets;
    targets.reserve(head.Sums.size());
    for (std::size_t i = 0; i < head.Sums.size(); ++i)
        targets.push_back(target{std::int32_t(i), tagOf(head.Sums[i].Sum1)});
    std::sort(targets.begin(), targets.end(), [](const target &a, const target &b) {
        return a.tag != b.tag ? a.tag < b.tag : a.index < b.index;
    });
    std::map<std::uint16_t, std::size_t> tagTable;
    // emplace leaves an existing key alone, so a tag keeps its lowest position. Tags 7, 3, 7 sort
    // to indexes 1, 0, 2 and give the table 3 -> 0, 7 -> 1.
    for (std::size_t i = 0; i < targets.size(); ++i)
        tagTable.emplace(targets[i].tag, i);
    return {std::move(targets), std::move(tagTable)};
}

// head must not be null. The lookup tables are built once, so Sums must keep its size and order
// afterwards.
FileMatcher::FileMatcher(std::shared_ptr<SumHead> head, std::int32_t blockLen)
    : Head(std::move(head)), m_blockLen(blockLen)
{
    std::tie(m_targets, m_tagTable) = generateHashTable(*Head);
}

const SumBuf *FileMatcher::FindSameSumBuf(const SumBuf &b)
{
    Head->ChecksumCount = std::int32_t(Head->Sums.size());
    const std::uint16_t tag = tagOf(b.Sum1);
    auto first = m_tagTable.find(tag);
    if (first == m_tagTable.end())
        return nullptr;
    // Equal tags are adjacent, so the scan ends at the first other tag. The result points into
    // Head->Sums and is valid only while that vector is unchanged.
    for (std::size_t i = first->second; i < std::size_t(Head->ChecksumCount); ++i) {
        if (m_targets[i].tag != tag)
            break;
        const SumBuf &r = Head->Sums[std::size_t(m_targets[i].index)];
        if (r.Sum2 == b.Sum2 && r.Len == b.Len)
            return &r;
    }
    return nullptr;
}

// Takes ownership of f, which must stand at offset 0 because pFdOffset starts there.
MapStruct::MapStruct(std::string path, std::int64_t fileSize,
                     std::unique_ptr<io::ReadSeekCloser> f, std::int64_t defWindowSize)
    : path(std::move(path)), fileSize(fileSize), defWindowSize(defWindowSize), f(std::move(f))
{
}

PtrResult MapStruct::ptr(std::int64_t offset, std::int32_t length, bool copy)
{
    PtrResult result;
    if (length == 0)
        return result;
    if (length < 0)
        FR_LOG.panic(fmt::format("BUG: invalid length {}", length));
    // Subtracting avoids an overflow of offset + length; a length above fileSize makes the bound
    // negative and rejects every offset.
    if (offset < 0 || offset > fileSize - length) {
        // Bytes past the end would be whatever the buffer held.
        result.msg = fmt::format("read past end in Ptr, path: {}, offset: {}, length: {}, file "
                                 "size: {}",
                                 path, offset, length, fileSize);
        FR_LOG.error(result.msg);
        result.err = Error(result.msg);
        return result;
    }
    std::int64_t fudge = 0;
    if (!(offset >= pOffset && offset + length <= pOffset + pLen)) {
        // Windows start on a multiple of 1024: offset 5000 gives fudge 904 and start 4096.
        fudge = offset % 1024;
        const std::int64_t start = offset - fudge;
        std::int64_t size = defWindowSize;
        if (start + size > fileSize)
            size = fileSize - start;
        // A request that does not fit widens the window in 1024-byte steps: 904 + 3000 becomes
        // 4096.
        if (size < fudge + length)
            size = (fudge + length + 1023) / 1024 * 1024;
        if (size > pSize) {
            window.resize(std::size_t(size));
            pSize = size;
        }
        std::int64_t readStart = start;
        std::int64_t readOffset = 0;
        std::int64_t readSize = size;
        // The old window's tail moves to the front and only the rest is read. With bytes 0 to 4095
        // held, a 4096-byte window and offset 4000, start is 3072, 1024 bytes are kept and reading
        // resumes at 4096.
        if (pOffset <= start && start < pOffset + pLen && start + size >= pOffset + pLen) {
            const std::int64_t keep = pOffset + pLen - start;
            std::memmove(window.data(), window.data() + (start - pOffset), std::size_t(keep));
            readStart = pOffset + pLen;
            readOffset = readStart - start;
            readSize = size - readOffset;
        }
        if (readSize <= 0) {
            result.msg = fmt::format("read size error in Ptr, path: {}, read start: {}, read size: "
                                     "{}, window start: {}, window size: {}, pOffset: {}, pLen: {}",
                                     path, readStart, readSize, start, size, pOffset, pLen);
            FR_LOG.error(result.msg);
            result.err = Error(result.msg);
            return result;
        }
        if (readStart != pFdOffset) {
            if (Error seekErr = f->seek(readStart)) {
                result.msg = fmt::format("seek error in Ptr, path: {}, read start: {}, pFdOffset: "
                                         "{}, file size: {}",
                                         path, readStart, pFdOffset, fileSize);
                FR_LOG.withError(seekErr).error(result.msg);
                result.err = seekErr;
                return result;
            }
            pFdOffset = readStart;
        }
        pOffset = start;
        pLen = size;
        std::int64_t want = std::min(readSize, fileSize - readStart);
        while (want > 0) {
            Error readErr;
            const std::size_t n = f->read(window.data() + readOffset, std::size_t(want), readErr);
            pFdOffset += std::int64_t(n);
            readOffset += std::int64_t(n);
            want -= std::int64_t(n);
            // End of file reported together with the last wanted bytes is no failure.
            if (readErr && (want > 0 || !readErr.is(io::kEof))) {
                err = readErr;
                result.msg = fmt::format("read error in Ptr, err: {}, path: {}, read offset: {}, "
                                         "read size: {}, file size: {}",
                                         readErr.text(), path, readOffset, readSize, fileSize);
                FR_LOG.withError(readErr).error(result.msg);
                result.err = readErr;
                // The window's bytes are not all there: it counts as empty.
                pLen = 0;
                return result;
            }
        }
    } else {
        fudge = offset - pOffset;
    }
    const std::string_view bytes(window.data() + fudge, std::size_t(length));
    if (copy) {
        result.copy.assign(bytes);
        result.copied = true;
    } else {
        result.view = bytes;
    }
    return result;
}

// With fileSize at 0, later non-empty requests fail the range check and never reach the released
// reader. A second call finds no reader and returns no error.
Error MapStruct::Close()
{
    Error closeErr;
    if (f) {
        closeErr = f->close();
        FR_LOG.infof("close map file: {}", path);
    }
    f.reset();
    fileSize = pOffset = pFdOffset = pSize = pLen = 0;
    window.clear();
    window.shrink_to_fit();
    err = Error();
    return closeErr;
}

} // namespace fetchrelay::common
