// Whether a skin folder (type 1) or skin ZIP file (type 2) that the game offers may replace the
// built-in skin: its "version.txt" must hold the skin version 45. The check's text, line by line,
// says why (paths in UTF-8).
#pragma once

#include <string>

inline constexpr int kSkinVersion = 45;

struct SkinCheck
{
    bool passed = false;
    std::string text;    // every line of the check, newline-terminated
    std::string version; // the version text found
    int code = 0;        // 3 version mismatch, 4 file, archive or path failure, -1 type not supported
};

SkinCheck CheckSkinVersion(int type, const std::string &path);
