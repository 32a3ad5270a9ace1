// The types that travel through queued connections, QVariant values and across threads, under
// their fixed names.
#pragma once

#include "MyGamesTypes.h"
#include "SharedMetaTypes.h"

#include <QMetaType>

#include <vector>

Q_DECLARE_METATYPE(std::vector<CommonDataType::InstalledGameBrief>)
Q_DECLARE_METATYPE(CommonDataType::AppDownloadCheckItem)
Q_DECLARE_METATYPE(std::vector<int>)

// Registers the shared types (registerSharedMetaTypes), every type above, and the toolkit's
// socket, TLS, websocket and process types. Called once on the GUI thread before any model or
// worker connects its signals.
void registerMetaTypes();
