// The engine takes a run's manifest entries as an index into lists held elsewhere; a test keeps
// its entries in a map and hands over an index made from it.
#pragma once

#include "EngineFiles.h"

#include <map>
#include <string>

namespace fetchrelay::download {

inline ManifestIndex indexOf(const std::map<std::string, common::Manifest> &entries)
{
    ManifestIndex index;
    for (const auto &[name, entry] : entries)
        index[name] = &entry;
    return index;
}

} // namespace fetchrelay::download
