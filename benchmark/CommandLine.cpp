#include "CommandLine.h"

#include <cstdlib>
#include <vector>

namespace benchmark {

std::string rebuildCommandLine(int argc, const char *const *argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0)
            line += ' ';
        const bool quoted = i == 0 || i == 2;
        if (quoted)
            line += '"';
        line += argv[i];
        if (quoted)
            line += '"';
    }
    return line;
}

namespace {

std::size_t skipSpaces(const std::string &line, std::size_t at)
{
    while (at < line.size() && line[at] == ' ')
        ++at;
    return at;
}

std::size_t wordEnd(const std::string &line, std::size_t at)
{
    const auto space = line.find(' ', at);
    return space == std::string::npos ? line.size() : space;
}

// The directory with its trailing '\' and '/' removed and one '/' added.
std::string normalisedDirectory(std::string directory)
{
    const auto last = directory.find_last_not_of("\\/");
    directory.erase(last == std::string::npos ? 0 : last + 1);
    return directory + '/';
}

} // namespace

CommandLine parseCommandLine(const std::string &line)
{
    std::vector<std::size_t> quotes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quotes.push_back(i);
    }
    CommandLine parsed;
    if (quotes.size() != 4)
        return parsed;

    const std::size_t optionsStart = skipSpaces(line, quotes[1] + 1);
    parsed.options = line.substr(optionsStart, wordEnd(line, optionsStart) - optionsStart);
    const std::string quoted = line.substr(quotes[2] + 1, quotes[3] - quotes[2] - 1);

    if (quotes[3] == line.size() - 1) {
        parsed.form = Form::Benchmark;
        parsed.directory = normalisedDirectory(quoted);
        return parsed;
    }
    parsed.form = Form::Report;
    parsed.fileList = quoted;
    const std::size_t infoStart = skipSpaces(line, quotes[3] + 2); // past the separator
    const std::size_t infoEnd = wordEnd(line, infoStart);
    parsed.basicInfo = line.substr(infoStart, infoEnd - infoStart);
    const std::size_t pidStart = skipSpaces(line, infoEnd);
    if (pidStart < line.size())
        parsed.parentPid
            = static_cast<std::uint32_t>(std::strtoul(line.c_str() + pidStart, nullptr, 10));
    return parsed;
}

} // namespace benchmark
