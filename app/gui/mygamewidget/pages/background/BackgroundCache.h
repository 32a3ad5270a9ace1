// What the game pages' backgrounds share (the client's page background and the title pages'):
// the cache files of a background picture and video, the look-up of a game's cached video, and
// the write of a downloaded one.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace background {

// The images folder's file of a picture address: the address's file name, percent-decoded and
// without separators, so that it always lies directly in the folder. Empty when the address
// names no file (no name, "." or "..").
QString imageCachePath(const std::string &url);
// The game's cached video of an address: "backgroundVideo_<file name>.mp4" in the game's
// background folder.
QString videoCachePath(int gameId, const std::string &url);
// The game's cached video of `url`, empty when there is none; another "backgroundVideo" file met
// on the way (an older address's video) is deleted.
QString findCachedVideo(int gameId, const std::string &url);
// Writes a downloaded video whole to `path` on the thread pool, then runs `written` on the GUI
// thread. A file that cannot be written leaves nothing under its name: `failText` is logged as an
// error and `written` does not run. `written` must hold its page weakly.
void storeVideo(const QString &path, std::string content, std::string failText,
                std::function<void()> written);

} // namespace background
