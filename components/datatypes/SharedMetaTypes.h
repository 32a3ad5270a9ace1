// The record and standard types that travel through queued connections and QVariant values in
// the client and in the self-updater, under their fixed names.
#pragma once

#include "DistributionData.h"
#include "GameEntryData.h"
#include "LibraryData.h"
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

// Registers every type above. Called once on the GUI thread before anything connects.
void registerSharedMetaTypes();
