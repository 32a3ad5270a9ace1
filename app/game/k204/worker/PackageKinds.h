// Which packages of an edition are paks and which are archives. The install workers and the
// download preparation agree on one order: the first package set's Z archives (one per channel,
// Z being "firstPackageZipCount"), then the P paks of "paks", then archives again.
#pragma once

namespace PackageKinds {

// The "paks" entry that package `index` is installed as, or -1 when the package is an archive.
constexpr int pakEntry(int index, int zipCount, int pakCount)
{
    const int entry = index - zipCount;
    return entry >= 0 && entry < pakCount ? entry : -1;
}

} // namespace PackageKinds
