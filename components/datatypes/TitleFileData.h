// Records of the title files: documents that single titles publish on their own update hosts.
#pragma once

#include "RecordJson.h"

#include <string>
#include <vector>

// The K204 title's black-listed graphics adapters.
struct GPUConfigData
{
    std::vector<std::string> black_gpus;
};

// The T559 title's staged roll-out control.
struct GreyControlData
{
    std::string ver;
    std::string patch_url;
    std::string info_url;
    std::string hardware_table_host;
    std::string hardware_table_prefix;
    std::string jfcs_device_info;
    std::vector<int> grey;
    bool use_grey = false;
};

// The MD5 of the patch that the T559 title publishes.
struct PatchInfoData
{
    std::string patchmd5;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(GPUConfigData);
ZG_JSON_IO(GreyControlData);
ZG_JSON_IO(PatchInfoData);
