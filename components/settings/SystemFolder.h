// The folder that stands for the system's library folder: the store's "install/systemFolder",
// else <machine root>/System32 (created).
#pragma once

#include "SettingsStore.h"

namespace settings {

QString systemFolder(const SettingsStore &store);

} // namespace settings
