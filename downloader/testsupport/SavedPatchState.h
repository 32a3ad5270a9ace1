// The patch state a run of the downloader leaves in a game folder, read as the program reads it:
// what a test knows is on disk, so that a run started after a kill must not fetch it again.
#pragma once

#include "PatchState.h"
#include "base/File.h"

#include <QDirIterator>
#include <QString>

#include <fcntl.h>

#include <cstdint>
#include <optional>

namespace fetchrelay::testsupport {

// The patch state of the game folder `game` (the saved record and the progress appended after
// it); none while the file is missing or being written.
inline std::optional<download::patchStateResp> savedPatchStateOf(const QString &game)
{
    QDirIterator it(game + QStringLiteral("/.dlstorage/downloading"), {QStringLiteral("*.patch")},
                    QDir::Files);
    if (!it.hasNext())
        return std::nullopt;
    Result<File> file
        = File::open(it.next().toStdString(), O_RDONLY, 0);
    if (!file.ok())
        return std::nullopt;
    Result<download::patchStateResp> record = download::readPatchState(file.value());
    if (!record.ok())
        return std::nullopt;
    return record.value();
}

// The offset up to which the program recorded the file `name` ("data/large.pak") of `game` as
// on disk; 0 when it recorded none.
inline std::int64_t recordedOffset(const QString &game, const QString &name)
{
    const std::optional<download::patchStateResp> saved = savedPatchStateOf(game);
    if (!saved)
        return 0;
    const auto it = saved->DownloadingFile2Offset.find(
        QString(name).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdString());
    return it == saved->DownloadingFile2Offset.end() ? 0 : it->second;
}

} // namespace fetchrelay::testsupport
