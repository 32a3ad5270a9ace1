// The types that travel through queued connections, QVariant values and across threads, under
// their fixed names.
#pragma once

#include "DistributionData.h"
#include "GameEntryData.h"
#include "LibraryData.h"
#include "MyGamesTypes.h"
#include "StartupData.h"

#include <nlohmann/json.hpp>

#include <QMetaType>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using nljs = nlohmann::json;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<uint64_t>)
Q_DECLARE_METATYPE(std::set<uint64_t>)
Q_DECLARE_METATYPE(std::set<std::string>)
Q_DECLARE_METATYPE(std::vector<CommonDataType::InstalledGame>)
Q_DECLARE_METATYPE(CommonDataType::InstalledGame)
Q_DECLARE_METATYPE(CommonDataType::GameAgreement)
Q_DECLARE_METATYPE(CommonDataType::HiddenGame)
Q_DECLARE_METATYPE(std::vector<CommonDataType::HiddenGame>)
Q_DECLARE_METATYPE(nljs)
Q_DECLARE_METATYPE(CommonDataType::UpgradeItemInfo)
Q_DECLARE_METATYPE(std::vector<CommonDataType::StartupLimitInfo>)
Q_DECLARE_METATYPE(CommonDataType::GameLifecycleMonitorConf)
Q_DECLARE_METATYPE(std::vector<CommonDataType::InstalledGameBrief>)
Q_DECLARE_METATYPE(CommonDataType::AppDownloadCheckItem)
Q_DECLARE_METATYPE(std::vector<int>)

// Registers every type above, and the toolkit's socket, TLS, websocket and process types, in the
// order the signals' users expect. Called once on the GUI thread before any model or worker
// connects its signals.
void registerMetaTypes();
