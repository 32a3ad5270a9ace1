#include "DistributionData.h"

#include "FieldList.h"

ZG_RECORD(DownloadFileEntry)
{
    v("path", r.path);
    v("size", r.size);
    v("md5", r.md5);
    v("xxh", r.xxh);
    v("url", r.url);
    v("op", r.op);
}

ZG_RECORD(DownloadDirectoryEntry)
{
    v("path", r.path);
    v("op", r.op);
}

ZG_RECORD(ContentTag)
{
    v("app_content_id", r.app_content_id);
    v("tag", r.tag);
}

ZG_RECORD(DlcVersion)
{
    v("app_content_id", r.app_content_id);
    v("version_code", r.version_code);
}

namespace CommonDataType {

ZG_RECORD(GameAgreement)
{
    v("title", r.title);
    v("content", r.content);
}

ZG_RECORD(UpgradeItemInfo)
{
    v("latest", r.latest);
    v("package_md5", r.package_md5);
    v("upgrade_required_if_le", r.upgrade_required_if_le);
    v("upgrade_tip", r.upgrade_tip);
    v("upgrade_url", r.upgrade_url);
    v("file_name", r.file_name);
    v("size", r.size);
    v("unzip_size", r.unzip_size);
}

} // namespace CommonDataType

ZG_RECORD(DownloadData)
{
    v("app_content_id", r.app_content_id);
    v("type", r.type);
    v("version_code", r.version_code);
    v("startup_path", r.startup_path);
    v("working_directory", r.working_directory);
    v("size", r.size);
    v("files", r.files);
    v("directories", r.directories);
    v("download_mode", r.download_mode);
    v.inner("download_mode_data", [&](const auto &modeData) {
        modeData("is_downloader_compatible", r.is_downloader_compatible);
    });
    v("need_unzip", r.need_unzip);
    v("install_script", r.install_script);
    v("is_encrypted", r.is_encrypted);
    v("grayscale_tags", r.grayscale_tags);
    v("v2_dlcs", r.v2_dlcs);
}

ZG_RECORD(GameDownloadInfoData)
{
    v("app_id", r.app_id);
    v("display_name", r.display_name);
    v("icon", r.icon);
    v("main_content", r.main_content);
    v("protection_files_v2", r.protection_files_v2);
    v("agreement", r.agreement);
    v("sub_title", r.sub_title);
    v("app_origin_version", r.app_origin_version);
    v("protection_files_validate_mode", r.protection_files_validate_mode);
    v("no_verify_md5_file_size_gt", r.no_verify_md5_file_size_gt);
    v("after_repair_clean_paths", r.after_repair_clean_paths);
}

ZG_RECORD(GameUpdateData)
{
    v("main_content", r.main_content);
    v("protection_files_v2", r.protection_files_v2);
    v("sub_title", r.sub_title);
    v("app_origin_version", r.app_origin_version);
    v("update_text", r.update_text);
    v("protection_files_validate_mode", r.protection_files_validate_mode);
    v("no_verify_md5_file_size_gt", r.no_verify_md5_file_size_gt);
    v("rebuild_shortcut", r.rebuild_shortcut);
}

ZG_RECORD(GameLastBuildItem)
{
    v("app_id", r.app_id);
    v("version_code", r.version_code);
    v("running_process_name", r.running_process_name);
    v("running_process_paths", r.running_process_paths);
    v("uninstall_process_name", r.uninstall_process_name);
    v("app_origin_version", r.app_origin_version);
    v("size", r.size);
    v("dlcs", r.dlcs);
    v("v2_dlcs", r.v2_dlcs);
    v("v2_dlc_sizes", r.v2_dlc_sizes);
    v("update_actions", r.update_actions);
}

ZG_RECORD(GameLastBuildData)
{
    v("apps", r.apps);
}

ZG_RECORD(AppDlcFile)
{
    v("path", r.path);
    v("size", r.size);
    v("md5", r.md5);
    v("url", r.url);
}

ZG_RECORD(AppDlc)
{
    v("display_name", r.display_name);
    v("app_content_id", r.app_content_id);
    v("type", r.type);
    v("version_code", r.version_code);
    v("thumbnail", r.thumbnail);
    v("files", r.files);
}

ZG_RECORD(AppDlcsData)
{
    v("dlcs", r.dlcs);
}

ZG_RECORD(UpgradeHook)
{
    v("processname", r.processname);
    v("args", r.args);
}

ZG_RECORD(CheckUpgradeData)
{
    v("windows", r.windows);
    v("launcher", r.launcher);
    v("hook", r.hook);
}
