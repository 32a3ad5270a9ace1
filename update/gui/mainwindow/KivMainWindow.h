// The updater's main window: frameless, created hidden at start-up and never shown; it carries
// the default geometry.
#pragma once

#include "KivBaseWindow.h"

#include <string>
#include <unordered_map>

namespace update {

class KivMainWindow : public KivBaseWindow
{
    Q_OBJECT

public:
    // `params` is not used.
    KivMainWindow(QWidget *parent, const std::unordered_map<std::string, std::string> &params);
};

} // namespace update
