// Records of the content distribution family: a game's download information and update
// difference with their content records, latest builds, DLC lists and the client's upgrade.
#pragma once

#include "GameEntryData.h"
#include "JsonFields.h"

// One file of a game's content.
struct DownloadFileEntry
{
    // Relative to the game's install folder.
    std::string path;
    std::int64_t size = 0;
    std::string md5;
    // The file's XXH64, in hexadecimal.
    std::string xxh;
    std::string url;
    // 3: the file is not to be downloaded (this version drops it).
    int op = 0;
};

// A folder of a game's content: "op" 1 creates it, 3 removes it when empty.
struct DownloadDirectoryEntry
{
    std::string path;
    int op = 0;
};

// A grayscale tag of a content.
struct ContentTag
{
    int app_content_id = -1;
    std::string tag;
};

// A DLC at a version.
struct DlcVersion
{
    int app_content_id = 0;
    std::string version_code;
};

namespace CommonDataType {

struct GameAgreement
{
    std::string title;
    std::string content;
};

// One upgrade entry of the client: latest version, package checksum, the version at or below
// which the upgrade is required, tip, address, file name, size and unzipped size.
struct UpgradeItemInfo
{
    std::string latest;
    std::string package_md5;
    std::string upgrade_required_if_le;
    std::string upgrade_tip;
    std::string upgrade_url;
    std::string file_name;
    int size = 0;
    int unzip_size = 0;
};

ZG_JSON_IO(GameAgreement);
ZG_JSON_IO(UpgradeItemInfo);

} // namespace CommonDataType

using CheckUpgradeItem = CommonDataType::UpgradeItemInfo;

// The main content of a game's download information ("main_content").
struct DownloadData
{
    int app_content_id = 0;
    int type = 0;
    std::string version_code;
    std::string startup_path;
    std::string working_directory;
    std::int64_t size = 0;
    std::vector<DownloadFileEntry> files;
    std::vector<DownloadDirectoryEntry> directories;
    // 2: served by the downloader program.
    int download_mode = 0;
    // Read from "download_mode_data" / "is_downloader_compatible".
    bool is_downloader_compatible = false;
    int need_unzip = 0;
    InstallActions install_script;
    // The file addresses are AES-encrypted.
    bool is_encrypted = false;
    std::vector<ContentTag> grayscale_tags;
    std::vector<DlcVersion> v2_dlcs;
};

struct GameDownloadInfoData
{
    int app_id = 0;
    std::string display_name;
    std::string icon;
    DownloadData main_content;
    std::vector<DownloadFileEntry> protection_files_v2;
    CommonDataType::GameAgreement agreement;
    std::string sub_title;
    std::string app_origin_version;
    int protection_files_validate_mode = 1;
    // Files above this size are not MD5-verified; -1 verifies every file.
    std::int64_t no_verify_md5_file_size_gt = -1;
    std::vector<UpdateAction> after_repair_clean_paths;
};

// The difference of a game's main content between two versions.
struct GameUpdateData
{
    DownloadData main_content;
    std::vector<DownloadFileEntry> protection_files_v2;
    std::string sub_title;
    std::string app_origin_version;
    std::string update_text;
    int protection_files_validate_mode = 1;
    std::int64_t no_verify_md5_file_size_gt = -1;
    int rebuild_shortcut = 0;
};

// The latest build of one app. Nothing reads the elements of "dlcs" and "v2_dlc_sizes"; each is
// kept as its JSON text.
struct GameLastBuildItem
{
    int app_id = 0;
    std::string version_code;
    std::string running_process_name;
    std::string running_process_paths;
    std::string uninstall_process_name;
    std::string app_origin_version;
    std::int64_t size = 0;
    std::vector<JsonText> dlcs;
    std::vector<DlcVersion> v2_dlcs;
    std::vector<JsonText> v2_dlc_sizes;
    std::vector<UpdateAction> update_actions;
};

struct GameLastBuildData
{
    std::vector<GameLastBuildItem> apps;
};

struct AppDlcFile
{
    std::string path;
    std::int64_t size = 0;
    std::string md5;
    std::string url;
};

struct AppDlc
{
    std::string display_name;
    int app_content_id = 0;
    int type = 0;
    std::string version_code;
    std::string thumbnail;
    std::vector<AppDlcFile> files;
};

struct AppDlcsData
{
    std::vector<AppDlc> dlcs;
};

// The program that the client starts after a silent self-update, with its arguments.
struct UpgradeHook
{
    std::string processname;
    std::string args;
};

// The client's upgrade information: the client ("windows") and the launcher.
struct CheckUpgradeData
{
    CommonDataType::UpgradeItemInfo windows;
    CommonDataType::UpgradeItemInfo launcher;
    UpgradeHook hook;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(DownloadFileEntry);
ZG_JSON_IO(DownloadDirectoryEntry);
ZG_JSON_IO(ContentTag);
ZG_JSON_IO(DlcVersion);
ZG_JSON_IO(DownloadData);
ZG_JSON_IO(GameDownloadInfoData);
ZG_JSON_IO(GameUpdateData);
ZG_JSON_IO(GameLastBuildItem);
ZG_JSON_IO(GameLastBuildData);
ZG_JSON_IO(AppDlcFile);
ZG_JSON_IO(AppDlc);
ZG_JSON_IO(AppDlcsData);
ZG_JSON_IO(UpgradeHook);
ZG_JSON_IO(CheckUpgradeData);
