#include "SumData.h"

#include "Checksum.h"

#include <algorithm>

namespace fetchrelay::download {
namespace {

constexpr std::size_t kSum1Length = 700;

} // namespace

SumData::SumData(std::int32_t index, std::int64_t fileOffset, std::int64_t size, utils::Bytes b,
                 utils::BytePool *pool)
    : m_index(index)
    , m_fileOffset(fileOffset)
    , m_size(size)
    , m_b(std::move(b))
    , m_pool(pool)
{
    m_b.clear();
}

SumData::~SumData()
{
    Reset();
}

std::size_t SumData::Write(const char *data, std::size_t len)
{
    const std::size_t room = m_size > m_copied ? std::size_t(m_size - m_copied) : 0;
    const std::size_t n = std::min(room, len);
    utils::append(m_b, data, n);
    m_copied += std::int64_t(n);
    return n;
}

std::uint32_t SumData::CheckSum1(std::uint32_t sum1, Error &err) const
{
    const std::string_view filled = bytes();
    const std::uint32_t computed = common::Checksum1(
        filled.substr(0, std::min<std::size_t>(std::size_t(m_size), kSum1Length)));
    if (computed != sum1)
        err = Error(kChecksum1NotMatch.name, 0, &kChecksum1NotMatch);
    return computed;
}

std::string SumData::CheckSum3(const std::string &sum3, Error &err) const
{
    std::string computed = common::Checksum3(bytes());
    if (computed != sum3)
        err = Error(kChecksum3NotMatch.name, 0, &kChecksum3NotMatch);
    return computed;
}

void SumData::Reset()
{
    m_size = 0;
    m_index = 0;
    m_fileOffset = 0;
    m_copied = 0;
    m_checksumPass.store(false, std::memory_order_relaxed);
    if (m_pool && m_b.capacity() > 0)
        m_pool->Put(std::move(m_b));
    m_b = utils::Bytes();
    m_pool = nullptr;
}

void SumData::ResetForRewrite()
{
    m_copied = 0;
    m_checksumPass.store(false, std::memory_order_relaxed);
    m_b.clear();
}

std::unique_ptr<SumData> newSumData(std::int32_t index, std::int64_t fileOffset, std::int64_t size,
                                    utils::Bytes b, utils::BytePool *pool)
{
    return std::make_unique<SumData>(index, fileOffset, size, std::move(b), pool);
}

} // namespace fetchrelay::download
