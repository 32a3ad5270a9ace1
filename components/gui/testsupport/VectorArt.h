// The colour rule of the client's vector art: Qt's SVG renderer reads colours as names, #hex or
// rgb() (with opacity attributes); anything else (rgba(), hsl()) paints black.
#pragma once

#include <QString>
#include <QStringList>

// Whether the renderer reads `value` as the colour it names ("none", "currentColor" and url()
// references count).
bool svgReadsColour(const QString &value);
// The fill, stroke, stop and colour values of the SVG file at `path` that the renderer does not
// read; empty when there is none (or the file cannot be read).
QStringList unreadableSvgColours(const QString &path);
