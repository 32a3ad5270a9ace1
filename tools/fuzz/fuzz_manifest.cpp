// Version manifests from the CDN: the JSON reader with its name checks, then the comparisons the
// engine makes with the result (first install, an update against an older manifest with the
// manifest's own ignore patterns, the merge of old records).
#include "DownloaderSupport.h"

#include "Manifest.h"

#include <string>

using namespace fetchrelay;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::downloaderRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    Result<common::Manifests> parsed = common::parseManifests(text);
    if (!parsed.ok())
        return 0;
    const common::Manifests &target = parsed.value();
    (void)target.FileSize();
    (void)target.GetCompareManifest();

    // The installed version: every other record of the same manifest, so that files are new,
    // changed, kept and removed at once.
    common::Manifests installed;
    for (std::size_t i = 0; i < target.Files.size(); i += 2)
        installed.Files.push_back(target.Files[i]);
    for (std::size_t i = 1; i < target.Links.size(); i += 2)
        installed.Links.push_back(target.Links[i]);
    (void)target.CompareOldManifest(installed.Files, installed.Links, target.Extra.IgnorePaths,
                                    {".log", ""});
    common::Manifests merged = target;
    merged.MergeOldManifest(installed);
    for (const std::string &pattern : target.Extra.IgnorePaths)
        for (const common::Manifest &file : target.Files)
            (void)common::globMatch(pattern, file.Name);
    return 0;
}
