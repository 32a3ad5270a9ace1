// The library's built-in skin: the ZIP that the game's library carries in place of its skin
// resource (layouts, images, values, sounds and version).
#pragma once

#include <QByteArray>

// The ZIP's bytes (not copied; they live as long as the library).
QByteArray EmbeddedSkinZip();
