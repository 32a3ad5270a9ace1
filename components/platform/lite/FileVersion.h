// Stand-in for the version resource of a Windows file (GetFileVersionInfo, VS_FIXEDFILEINFO).
//
// A shared library carries its version in its real file name: the one to four dotted numbers
// after ".so." ("libfoo.so.1.2.3.4", links followed). A program has no such number; a program
// built with zg_add_version_note carries an ELF note named "ZorvaVersion" whose text is
// "a.b.c.d". Both are read from the file without loading it. No Qt, no logging: failures are
// empty results.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct FileVersionNumbers
{
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    unsigned revision = 0;

    // "major.minor.build.revision"
    std::string text() const;
};

// One to four dotted decimal numbers of at most 65535 each, missing ones 0; nothing for any
// other text (empty parts, signs, blanks, five numbers).
std::optional<FileVersionNumbers> parseFileVersion(const std::string &text);

// The number after the first ".so." of the real file name of `path` (symbolic links followed).
// Nothing when `path` is not a regular file or its name carries no such number.
std::optional<FileVersionNumbers> versionFromFileName(const std::string &path);

// The "ZorvaVersion" note of the ELF file at `path`. Nothing when the file is not ELF, holds no
// such note, or the note's text is not a version.
std::optional<FileVersionNumbers> versionFromElfNote(const std::string &path);

// "a.b.c.d" from the file name, else from the note; empty when the file has neither.
std::string fileVersionText(const std::string &path);

} // namespace platform
