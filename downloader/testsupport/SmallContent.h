// The small generated content of the engine's and the fetch queue's tests: version "A"
// (downloadable 11) of content 7, in blocks of 1,024 bytes, three to a chunk.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace fetchrelay::testsupport {

constexpr int kSmallContent = 7;

// The generator's description of the content made of `files`.
inline QJsonObject smallContentDescription(const QJsonArray &files)
{
    return QJsonObject{
        {"content_id", kSmallContent},
        {"seed", 2},
        {"block_length", 1024},
        {"blocks_per_chunk", 3},
        {"versions",
         QJsonArray{QJsonObject{{"version", "A"}, {"downloadable_id", 11}, {"files", files}}}}};
}

} // namespace fetchrelay::testsupport
