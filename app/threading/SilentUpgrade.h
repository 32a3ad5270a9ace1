// One silent self-update of the client or of the launcher: download the package in ranges,
// check it, unpack it into its version folder, and record the version.
//
// The package is fetched as 1 MiB ranges appended to "<name>.part" in the download folder; before
// each range the job asks `mayContinue`, which holds it while paused and ends it when cancelled.
// Both the size and the MD5 of the record must match (an empty MD5 refuses the package), and the
// package's signature, fetched from its address with ".sig" appended, must verify with the update
// key (PackageSignature). A client package is unpacked into "<root>/<latest>.partial", entries
// confined to it, and renamed to "<root>/<latest>"; a launcher package is unpacked into
// "<root>/launcher.partial" and moved into the root. A link planted at any of these places is replaced, never followed. Nothing is
// left of a failed attempt: no package, no stage, no version key.
#pragma once

#include "DistributionData.h"

#include <QString>

#include <functional>

class RepositoryModel;

class SilentUpgrade
{
public:
    enum Result { kSuccess = 0, kCheck = 1, kDownload = 2, kPackage = 3, kUnpack = 4, kSettings = 5 };
    static constexpr qint64 kRangeBytes = 1024 * 1024;

    // `root` is the folder above the program's folder; packages are fetched into
    // `downloadFolder`.
    SilentUpgrade(CheckUpgradeItem item, bool launcher, QString root, QString downloadFolder,
                  std::function<bool()> mayContinue);

    Result run(RepositoryModel &repository);

    // "w1.2.3.4" -> "1.2.3.4"; empty unless the rest is four dotted numbers.
    static QString versionFolder(const std::string &latest);
    // The last path element of a file name, or "package" when it is not a bare name.
    static QString packageName(const std::string &fileName);

private:
    Result check() const;
    Result download(const QString &part) const;
    Result verify(const QString &part) const;
    Result verifySignature(const QString &part) const;
    Result unpack(const QString &archive) const;
    // Moves the unpacked stage to its place.
    bool place(const QString &stage, const QString &target) const;

    CheckUpgradeItem m_item;
    bool m_launcher;
    QString m_root;
    QString m_downloadFolder;
    QString m_version;
    std::function<bool()> m_mayContinue;
};
