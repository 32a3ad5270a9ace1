// One entry of a game's "multi_pkg_info" list: a content package that is installed on its own.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

struct MultiPkgInfo
{
    std::string pkg_name;
    std::string pkg_desc;
    std::int64_t pkg_size = 0;
    // The package's name in settings keys ("game/{}/{}/InstallPath").
    std::string pkg_index;
    std::string state;
    std::string patcher_params;
    // The recommended package.
    bool is_rec = false;
    std::string installed_desc;
    std::string grey_startup_path;
    std::string grey_working_directory;
    std::string grey_config_addr;
    std::string disk_space_warning;
    std::string content_index;
};

void to_json(nlohmann::json &json, const MultiPkgInfo &record);
void from_json(const nlohmann::json &json, MultiPkgInfo &record);
