// The art checks of the widget tests: the resource paths that sources name, and the colour rule
// of the vector art (Qt's SVG renderer reads colours as names, #hex or rgb() with opacity
// attributes; anything else, rgba() or hsl(), paints black).
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The ":/….svg|png|json|qss" paths that the .cpp, .h and .qss files below `folders` name, leaving
// out every "tests" folder (tests name missing paths on purpose).
QSet<QString> namedResourcePaths(const QStringList &folders);

// Whether the renderer reads `value` as the colour it names ("none", "currentColor" and url()
// references count).
bool svgReadsColour(const QString &value);
// The fill, stroke, stop and colour values of the SVG file at `path` that the renderer does not
// read; empty when there is none (or the file cannot be read).
QStringList unreadableSvgColours(const QString &path);
