// Lexical path handling for the downloader's file operations: cleaning (Go's filepath.Clean on
// "/" paths) and the one confinement test that says whether a path lies in a folder, compared by
// whole components as the system will open them (a backslash is an ordinary character here).
#pragma once

#include <string>

namespace fetchrelay::filepath {

// The shortest path naming the same file by lexical processing only: duplicate separators
// removed, "." elements dropped, ".." resolved against the element before it (and dropped right
// after the root), no trailing separator. The empty path cleans to ".".
std::string Clean(const std::string &path);

// `path` made absolute against the working folder, then cleaned.
std::string Abs(const std::string &path);

// The folder part of `path` (everything but its last element), cleaned; "." when it has none.
std::string Dir(const std::string &path);

// The last element of `path`; "." for the empty path, "/" for the root.
std::string Base(const std::string &path);

// True when `path` is `root` or lies below it, both made absolute and cleaned first. "G2" and
// "G/../x" are not within "G"; neither is "G\a", which names a sibling of G.
bool IsWithin(const std::string &root, const std::string &path);

} // namespace fetchrelay::filepath
