/*
 * Checks reads that try to go round the page cache by comparing them with the bytes written
 * beforehand or with an ordinary stream. One helper opens a file, reads it to its end through an
 * aligned buffer and closes it; the content tests differ in the file and buffer size they give it.
 * The tests take their folder from HOME, which must be set.
 */
#include "UncachedRead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// A failed open is recorded as a test failure and gives an empty string; `*bypassed` then keeps
// the caller's value.
std::string readAllUncached(const std::string &path, std::size_t bufferSize, bool *bypassed)
{
    int err = 0;
    std::unique_ptr<platform::UncachedFile> file = platform::UncachedFile::open(path, err);
    EXPECT_TRUE(file) << path << ": " << err;
    if (!file)
        return {};
    platform::AlignedBuffer buffer(bufferSize);
    std::string content;
    for (;;) {
        const std::int64_t n = file->read(buffer, err);
        EXPECT_GE(n, 0) << err;
        // Zero is the end of the file and a negative count an error. Both leave the loop, so a
        // failing read cannot spin.
        if (n <= 0)
            break;
        content.append(buffer.data(), std::size_t(n));
    }
    // Asked after the last read, so a fallback made while reading shows as well as one made on
    // opening.
    if (bypassed)
        *bypassed = file->bypassesCache();
    EXPECT_EQ(file->close(), 0);
    return content;
}

std::string readAllCached(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UncachedRead, BufferIsAlignedAndRoundedUp)
{
    platform::AlignedBuffer buffer(5000);
    // 5000 lies between 4096 and 8192, so the size goes up to the next multiple of 4096.
    EXPECT_EQ(buffer.size(), 8192u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % platform::kUncachedReadAlignment,
              0u);
}

TEST(UncachedRead, ReadsEveryByteOfFilesOfAnySize)
{
    // The fixed seed gives the same bytes on each run.
    std::mt19937 random(7);
    const std::string home = std::getenv("HOME");
    // Nothing, less than a block, one block, exactly one buffer, and three buffers with a tail of
    // 5 bytes.
    for (std::size_t size : {std::size_t(0), std::size_t(5), std::size_t(4096),
                             std::size_t(1048576), std::size_t(3 * 1048576 + 5)}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char &c : bytes)
            c = char(random());
        const std::string path = home + "/file-" + std::to_string(size);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(path, std::ios::binary) << bytes;

        EXPECT_EQ(readAllUncached(path, 1048576, nullptr), bytes);
    }
}

TEST(UncachedRead, AFileSystemThatRefusesDirectReadsIsReadThroughTheCache)
{
    // procfs refuses O_DIRECT with EINVAL.
    bool bypassed = true;
    EXPECT_EQ(readAllUncached("/proc/self/cmdline", 4096, &bypassed),
              readAllCached("/proc/self/cmdline"));
    // The flag started as true, so false shows that the open succeeded and the fallback was
    // reported.
    EXPECT_FALSE(bypassed);
}

TEST(UncachedRead, AMissingFileGivesItsErrno)
{
    int err = 0;
    EXPECT_FALSE(platform::UncachedFile::open(std::string(std::getenv("HOME")) + "/missing", err));
    EXPECT_EQ(err, ENOENT);
}

} // namespace
