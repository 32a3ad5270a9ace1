// The K6 page's QML, art and font, compiled into this library.
#pragma once

void initKestruneResources();
