// The system's file system, for fakes of this binary that change one call.
#pragma once

#include "FileSystem.h"

namespace fetchrelay::download {

// Passes each call on unchanged, so a subclass overrides the one it wants to watch, delay or alter
// and the others still reach the disk. A fake takes effect through common::UseFileSystem and must
// outlive its use there.
class PassThroughFileSystem : public common::FileSystem
{
public:
    Result<File> open(const std::string &p, int flags, unsigned perm) override
    {
        return real.open(p, flags, perm);
    }
    Error mkdir(const std::string &p, unsigned perm) override { return real.mkdir(p, perm); }
    Error rename(const std::string &o, const std::string &n) override { return real.rename(o, n); }
    Error remove(const std::string &p) override { return real.remove(p); }
    Result<common::FileInfo> lstat(const std::string &p) override { return real.lstat(p); }
    Result<common::FileInfo> stat(const std::string &p) override { return real.stat(p); }
    Result<std::vector<std::string>> readDir(const std::string &p) override
    {
        return real.readDir(p);
    }
    Result<common::DiskSize> diskSize(const std::string &p) override { return real.diskSize(p); }
    Error sync(File &file) override { return real.sync(file); }
    Error syncDir(const std::string &p) override { return real.syncDir(p); }

protected:
    // Subclasses forward through this reference. Going through the installed file system instead
    // would lead back into the fake.
    common::FileSystem &real = common::osFileSystem();
};

} // namespace fetchrelay::download
