#include "MultiPkgInfo.h"

#include "JsonFields.h"

using jsonfields::readField;

void to_json(nlohmann::json &json, const MultiPkgInfo &record)
{
    json["pkg_name"] = record.pkg_name;
    json["pkg_desc"] = record.pkg_desc;
    json["pkg_size"] = record.pkg_size;
    json["pkg_index"] = record.pkg_index;
    json["state"] = record.state;
    json["patcher_params"] = record.patcher_params;
    json["is_rec"] = record.is_rec;
    json["installed_desc"] = record.installed_desc;
    json["grey_startup_path"] = record.grey_startup_path;
    json["grey_working_directory"] = record.grey_working_directory;
    json["grey_config_addr"] = record.grey_config_addr;
    json["disk_space_warning"] = record.disk_space_warning;
    json["content_index"] = record.content_index;
}

void from_json(const nlohmann::json &json, MultiPkgInfo &record)
{
    readField(json, "pkg_name", record.pkg_name);
    readField(json, "pkg_desc", record.pkg_desc);
    readField(json, "pkg_size", record.pkg_size);
    readField(json, "pkg_index", record.pkg_index);
    readField(json, "state", record.state);
    readField(json, "patcher_params", record.patcher_params);
    readField(json, "is_rec", record.is_rec);
    readField(json, "installed_desc", record.installed_desc);
    readField(json, "grey_startup_path", record.grey_startup_path);
    readField(json, "grey_working_directory", record.grey_working_directory);
    readField(json, "grey_config_addr", record.grey_config_addr);
    readField(json, "disk_space_warning", record.disk_space_warning);
    readField(json, "content_index", record.content_index);
}
