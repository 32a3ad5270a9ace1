/*
 * Answers separate questions about a command line by looking at its text. The folder, web and game
 * tests judge the joined line, the last two through UrlParser, while the game id is looked up in
 * the separate arguments. No state is kept between calls, and one line can satisfy more than one
 * test, so the order in which a caller asks matters.
 */
#include "CommandLine.h"

#include "UrlParser.h"

#include <spdlog/spdlog.h>

namespace launcher {
namespace {

constexpr const char *kRootPathKey = "--rootPath=";
constexpr const char *kReRootPathKey = "--reRootPath=";

bool beginsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string joinedCommandLine(const std::vector<std::string> &arguments)
{
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i)
        line += (i ? " " : "") + arguments[i];
    return line;
}

FolderRequest folderRequest(const std::string &commandLine)
{
    for (const auto &[key, kind] : {std::pair{kRootPathKey, FolderRequest::Create},
                                    std::pair{kReRootPathKey, FolderRequest::Existing}}) {
        const std::string prefix = key;
        // Because the rest of the line is taken whole, a folder with blanks survives the joining:
        // "--rootPath=/data/my games" gives "/data/my games".
        if (beginsWith(commandLine, prefix))
            return {kind, QString::fromUtf8(commandLine.substr(prefix.size()).c_str())};
    }
    return {};
}

bool isWebCmd(const std::string &commandLine)
{
    const UrlParser url(commandLine);
    SPDLOG_INFO("pCmdLine: {}, scheme: {}, host name: {}, port: {}, path: {}, param: {}, "
                "fragment: {}",
                commandLine, url.scheme, url.host, url.port, url.path, url.query, url.fragment);
    if (url.scheme.find("zorvagames") == std::string::npos)
        return false;
    if (url.host == "store") {
        SPDLOG_INFO("Got zorvagames scheme and store host name, which means store launch action.");
        return true;
    }
    if (url.query.empty())
        return false;
    if (url.host == "mygame" || url.host == "uninstall") {
        SPDLOG_INFO("Got zorvagames scheme and mygame host name, which means web launch action.");
        return true;
    }
    return false;
}

bool isGameCmd(const std::string &commandLine)
{
    const UrlParser url(commandLine);
    SPDLOG_INFO("pCmdLine: {}, gameParam: {}", commandLine, url.gameParams);
    if (url.gameParams.empty())
        return false;
    SPDLOG_INFO("from game, will take it to zorvagame");
    return true;
}

std::optional<std::string> getGameIdFromCmdLine(const std::vector<std::string> &arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        SPDLOG_INFO("szArgList {} is {}", i + 1, argument);
        const size_t equals = argument.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = argument.substr(0, equals);
        // The whole key has to match, so "--gameIdx=5" is passed over. Only the first '=' splits:
        // "-g=a=b" gives "a=b".
        if (key == "--gameId" || key == "-g")
            return argument.substr(equals + 1);
    }
    return std::nullopt;
}

} // namespace launcher
