#include "FileFailure.h"

#include "ProcessLock.h"
#include "Setup.h"

#include "FileOperate.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include <fmt/format.h>

namespace fetchrelay::download {
namespace {

// Go's filepath.Dir for the paths the engine builds ("/" separated).
std::string parentOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The volume of the path's folder has less room than the job still needs (nothing free counts
// as short whatever the need). An unknown free size is not short.
bool isDiskShort(const EngineSettings &settings, const std::string &path)
{
    Result<common::DiskSize> size = common::GetDiskSize(parentOf(path));
    if (!size.ok())
        return false;
    const std::int64_t free = static_cast<std::int64_t>(size.value().free);
    return free == 0 || free < settings.currentNeedDiskSize.load();
}

std::string baseOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char *levelTag(int level)
{
    switch (level) {
    case 1:
        return "transient";
    case 2:
        return "rc";
    default:
        return "fatal";
    }
}

} // namespace

void PanicDiskFull(const EngineSettings &settings, const Error &err, const std::string &msg)
{
    FR_LOG.error(msg);
    base::ErrorCollector.Panic(err, GetDiskFullMsg(settings.currentNeedDiskSize.load()), 206);
}

std::string getPathBaseInfoMsg(const std::string &path)
{
    if (path.empty())
        return "{empty path}";
    Result<common::FileInfo> info = common::fileOperator().fs().stat(path);
    if (!info.ok()) {
        if (common::IsNotExist(info.error()))
            return fmt::format("{{not exist: {}}}", path);
        return fmt::format("{{stat error: {} {}}}", info.error(), path);
    }
    return fmt::format("{{path: {}, size: {}, is dir: {}}}", baseOf(path), info.value().size,
                       info.value().isDir);
}

std::string genDiskInfoMsg(const std::string &path)
{
    if (path.empty())
        return "{empty path}";
    Result<common::DiskSize> size = common::GetDiskSize(parentOf(path));
    const common::DiskSize disk = size.ok() ? size.value() : common::DiskSize{};
    return fmt::format("{{Path: {}, Disk Size: {}, AvailableSize: {}, Error: {}}}", path,
                       disk.total, disk.free, size.ok() ? Error() : size.error());
}

Error CheckParentDirExists(const std::string &path)
{
    const std::string parent = parentOf(path);
    if (parent == "." || parent == "/")
        return Error(fmt::format("invalid path or root directory has no parent: {}", path));
    Result<common::FileInfo> info = common::fileOperator().fs().lstat(parent);
    if (!info.ok()) {
        if (common::IsNotExist(info.error()))
            return Error(fmt::format("parent directory does not exist: {}", parent));
        if (common::isPermissionError(info.error()))
            return Error(fmt::format("check dir permission denied: {}", parent));
        return Error(fmt::format("error checking parent directory: {}", info.error()));
    }
    if (!info.value().isDir)
        return Error(fmt::format("parent path is not a directory: {}", parent));
    return {};
}

void panicFileError(const EngineSettings &settings, const Error &err, const std::string &msg,
                    const std::string &path, const std::string &path2, int defaultPanicCode)
{
    if (!err)
        return;
    const auto [count, lockText] = CheckProcessLock({path, path2});
    const std::string context
        = ", process info: " + lockText + ", path1: " + getPathBaseInfoMsg(path)
          + ", path2:" + getPathBaseInfoMsg(path2) + ", disk info: " + genDiskInfoMsg(path);
    const std::string diskFullText
        = fmt::format("disk full in [{}], error: {}, path: {}{}", msg, err, path, context);
    if (common::IsDiskFullError(err))
        PanicDiskFull(settings, err, diskFullText);

    const int code = defaultPanicCode == 206 ? 201 : defaultPanicCode;
    const auto raise = [&](const std::string &message) {
        base::ErrorCollector.Panic(err, message, code);
    };
    const common::DeviceError device = common::IsDeviceErrorWithLevel(err);
    if (device.isDeviceError)
        raise(fmt::format("device error {} [{}][{}] in [{}], error: {}{}, path1: {}, path2: {}",
                          device.index, levelTag(device.level), device.name, msg, err, context,
                          path, path2));
    if (count > 0)
        raise(fmt::format("process lock in [{}], error: {}{}, path1: {}, path2: {}", msg, err,
                          context, path, path2));
    for (const std::string *p : {&path, &path2}) {
        if (p->empty())
            continue;
        if (const Error parentErr = CheckParentDirExists(*p))
            raise(fmt::format("parent dir not exists in [{}], error: {}, error2: {}, path: {}{}",
                              msg, err, parentErr, *p, context));
    }
    if (common::IsNotExist(err))
        raise(fmt::format("file not exists in [{}], error: {}, path: {}{}", msg, err.text(), path,
                          context));
    if (common::isPermissionError(err))
        raise(fmt::format("access denied in [{}], error: {}, path: {}{}", msg, err, path, context));
    // A step that usually fails for want of room reports disk full only when the room really is
    // short; any other cause keeps its own text.
    if (defaultPanicCode == 206 && isDiskShort(settings, path))
        PanicDiskFull(settings, err, diskFullText);
    raise(fmt::format("[{}] error: {}, path: {}{}", msg, err, path, context));
}

} // namespace fetchrelay::download
