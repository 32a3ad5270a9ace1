// What the game pages' backgrounds share (the client's page background and the title pages'):
// the cache files of a background picture and video, and the look-up of a game's cached video.
#pragma once

#include <QString>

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

} // namespace background
