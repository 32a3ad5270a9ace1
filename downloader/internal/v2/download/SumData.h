// The buffer of one block of a file under construction, between the chunk writer that fills it
// and the file builder that writes it to disk, with the checks of the block's bytes. The bytes
// are appended into the buffer's reserved capacity, so a pooled buffer is never zero-filled.
#pragma once

#include "BytesPool.h"

#include "base/task/Error.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fetchrelay::download {

inline const ErrorKind kChecksum1NotMatch{"checksum1 not match"};
inline const ErrorKind kChecksum3NotMatch{"checksum3 not match"};

class SumData
{
public:
    // A buffer for block `index` at `fileOffset`, `size` bytes long. `b` is the caller's buffer;
    // with `pool` set it goes back to that pool on Reset (or destruction), else it is freed.
    SumData(std::int32_t index, std::int64_t fileOffset, std::int64_t size, utils::Bytes b,
            utils::BytePool *pool);
    ~SumData();
    SumData(const SumData &) = delete;
    SumData &operator=(const SumData &) = delete;

    // Takes at most size() - copied() bytes, appended after the filled part; returns the count.
    std::size_t Write(const char *data, std::size_t len);

    // The weak checksum of the first min(size, 700) bytes; err "checksum1 not match" unless it
    // equals `sum1`.
    std::uint32_t CheckSum1(std::uint32_t sum1, Error &err) const;
    // XXH64 text of the filled bytes; err "checksum3 not match" unless it equals `sum3`.
    std::string CheckSum3(const std::string &sum3, Error &err) const;

    // Zeroes every value and hands the buffer back (to its pool, when it has one).
    void Reset();
    // Empties the buffer for a refill after a failed check; keeps its storage.
    void ResetForRewrite();

    bool isEnd() const { return m_copied >= m_size; }
    // The block's writer sets it once the bytes are in and checked, and touches the block no more;
    // the builder's flush, on another writer's thread, reads the block only after seeing it set.
    void setChecksumPass(bool pass) { m_checksumPass.store(pass, std::memory_order_release); }
    bool checksumPass() const { return m_checksumPass.load(std::memory_order_acquire); }

    std::int32_t index() const { return m_index; }
    std::int64_t fileOffset() const { return m_fileOffset; }
    std::int64_t size() const { return m_size; }
    std::int64_t copied() const { return m_copied; }
    // The filled bytes.
    std::string_view bytes() const { return {m_b.data(), m_b.size()}; }

private:
    std::int32_t m_index = 0;
    std::int64_t m_fileOffset = 0;
    std::int64_t m_size = 0;
    std::int64_t m_copied = 0;
    std::atomic<bool> m_checksumPass{false};
    utils::Bytes m_b; // size() == m_copied
    utils::BytePool *m_pool = nullptr;
};

// A block buffer filled from the start (newSumData of the design).
std::unique_ptr<SumData> newSumData(std::int32_t index, std::int64_t fileOffset, std::int64_t size,
                                    utils::Bytes b, utils::BytePool *pool = nullptr);

} // namespace fetchrelay::download
