/*
 * Derives a chunk's place on disk from the file's path and the chunk id alone, so writing and
 * reading back find the same file without a stored table.
 */
#include "ChunkFiles.h"

#include "SafePath.h"

#include <openssl/evp.h>

#include <algorithm>

namespace fetchrelay::download {

std::string getChunkDirPath(const std::string &chunkRoot, const std::string &path)
{
    std::string key = path;
    // "a/b" and "a\b" hash alike and share one folder.
    std::replace(key.begin(), key.end(), '/', '\\');
    unsigned char digest[EVP_MAX_MD_SIZE];
    std::size_t length = 0;
    EVP_Q_digest(nullptr, "MD5", nullptr, key.data(), key.size(), digest, &length);
    static const char hex[] = "0123456789abcdef";
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
        // High half first: byte 0x3f gives '3', then 'f'.
        name += hex[digest[i] >> 4];
        name += hex[digest[i] & 15];
    }
    return chunkRoot + "/" + name;
}

Result<std::string> getChunkPath(const std::string &chunkRoot, const std::string &path,
                                 const std::string &chunkId)
{
    return common::SafeJoinFileName(getChunkDirPath(chunkRoot, path), chunkId);
}

} // namespace fetchrelay::download
