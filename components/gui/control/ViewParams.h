// The view parameter map that the control constructors take: text key to text value, empty when
// there is nothing to say. Game views read "gameId"; `KivHoverLabel` keeps its state styles in it.
#pragma once

#include <QHash>
#include <QString>

using ViewParams = QHash<QString, QString>;
