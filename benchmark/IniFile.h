// The settings file benchmark.ini: sections of "key = value" lines, kept sorted by name.
//
// Loading adds to what is held and stops at the first line that is neither empty, a '#' comment,
// a "[section]" header nor holds '=' ("Parse Error.", the lines before it kept). Saving writes
// every named section that holds a key, CR LF line ends; keys before the first header are
// never written.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace benchmark {

class IniFile
{
public:
    struct Error
    {
        std::string message;
        std::string text; // the line or the path it concerns
        int line = 0;     // 0 when not about a line
    };

    bool load(const std::string &path);
    // Writes a new file and renames it over `path`. False, with "Cannot Open File.", when the
    // new file cannot be made, or with "Cannot Write File." when it cannot be written whole; the
    // old file then stays as it was.
    bool save(const std::string &path);

    std::optional<std::string> find(const std::string &section, const std::string &key) const;
    // The value is trimmed of blanks, tabs and CR; an empty value or one holding a line feed or a
    // zero byte is refused (false) and the earlier value stays.
    bool setText(const std::string &section, const std::string &key, const std::string &value);
    bool setInteger(const std::string &section, const std::string &key, int value);
    // A decimal integer at the start of `text`, leading white space skipped.
    static bool getInteger(const std::string &text, int &target);

    const Error &error() const { return m_error; }

private:
    using Section = std::map<std::string, std::string>;

    bool fail(const char *message, const std::string &text, int line);

    std::map<std::string, Section> m_sections;
    Error m_error;
};

} // namespace benchmark
