// The two files of a game folder through which the client and the title's patcher share the
// resource packages: LocalData/patch_conf.json (which packages are present, to be deleted, being
// fetched, queued) and LocalData/Patch/fenbao_sizes.tag (each package's size in bytes). The client
// never touches package files; it only reads these and writes the four lists back.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The four lists of patch_conf.json, as sets of package keys.
struct PatchConfLists
{
    std::unordered_set<std::string> pkg_name_list;
    std::unordered_set<std::string> deleting_list;
    std::unordered_set<std::string> downloading_list;
    std::unordered_set<std::string> waiting_list;
};

// The sizes file: a JSON object of key to size (a number, truncated, or a decimal text), or else
// text lines "key=size", "key:size" or "key size" ("#" starts a comment). A later entry replaces
// an earlier one; a size that does not read is 0. An unreadable file gives an empty map (logged).
std::unordered_map<std::string, std::int64_t> readPackageSizes(const QString &gameRoot);

// The four lists: each element a trimmed, non-empty text (a non-string element counts as empty);
// a missing member or one that is no array gives an empty set. A file that does not open or
// parse as an object gives four empty sets (logged).
PatchConfLists readPatchState(const QString &gameRoot);

// Writes the four lists (each sorted, so the file is stable) into the file's current object,
// keeping its other members, through a temporary file that replaces the old one only when fully
// written: a failure leaves the old file as it was. False (logged) when the file was not written.
bool writePatchState(const QString &gameRoot, const PatchConfLists &lists);
