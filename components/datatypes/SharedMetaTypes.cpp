#include "SharedMetaTypes.h"

void registerSharedMetaTypes()
{
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<std::vector<uint64_t>>("std::vector<uint64_t>");
    qRegisterMetaType<std::set<uint64_t>>("std::set<uint64_t>");
    qRegisterMetaType<std::set<std::string>>("std::set<std::string>");
    qRegisterMetaType<std::vector<CommonDataType::InstalledGame>>(
        "std::vector<CommonDataType::InstalledGame>");
    qRegisterMetaType<CommonDataType::InstalledGame>("CommonDataType::InstalledGame");
    qRegisterMetaType<CommonDataType::GameAgreement>("CommonDataType::GameAgreement");
    qRegisterMetaType<CommonDataType::HiddenGame>("CommonDataType::HiddenGame");
    qRegisterMetaType<std::vector<CommonDataType::HiddenGame>>(
        "std::vector<CommonDataType::HiddenGame>");
    qRegisterMetaType<nljs>("nljs");
    qRegisterMetaType<CommonDataType::UpgradeItemInfo>("CommonDataType::UpgradeItemInfo");
    qRegisterMetaType<std::vector<CommonDataType::StartupLimitInfo>>(
        "std::vector<CommonDataType::StartupLimitInfo>");
    qRegisterMetaType<CommonDataType::GameLifecycleMonitorConf>(
        "CommonDataType::GameLifecycleMonitorConf");
}
