#include "CmdOption.h"

#include "base/Base64.h"
#include "base/Json.h"
#include "base/log/Log.h"

#include <cerrno>
#include <cstdlib>

namespace fetchrelay::cmd {

Result<std::int64_t> parseDecimal(const std::string &text)
{
    const std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return Error("strconv.Atoi: parsing \"" + text + "\": invalid syntax");
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return Error("strconv.Atoi: parsing \"" + text + "\": value out of range");
    return std::int64_t(value);
}

namespace {

Error typeError(const std::string &found, const std::string &field, const std::string &type)
{
    return Error("json: cannot unmarshal " + found + " into Go struct field DLCInfo." + field
                 + " of type " + type);
}

// Fills what it can, like Go's decoder; the first type fault is the error.
std::vector<DLCInfo> readDlcList(const nlohmann::json &list, Error &err)
{
    std::vector<DLCInfo> dlcs;
    if (!list.is_array()) {
        err = Error("json: cannot unmarshal " + std::string(list.type_name())
                    + " into Go value of type []DLCInfo");
        return dlcs;
    }
    for (const nlohmann::json &item : list) {
        DLCInfo dlc;
        if (const nlohmann::json *id = jsonFind(item, "app_content_id")) {
            if (id->is_number_integer())
                dlc.AppContentId = id->get<std::int64_t>();
            else if (!id->is_null() && !err)
                err = typeError(id->type_name(), "app_content_id", "int");
        }
        if (const nlohmann::json *version = jsonFind(item, "version_code")) {
            if (version->is_string())
                dlc.VersionCode = version->get<std::string>();
            else if (!version->is_null() && !err)
                err = typeError(version->type_name(), "version_code", "string");
        }
        if (!item.is_object() && !item.is_null() && !err)
            err = Error("json: cannot unmarshal " + std::string(item.type_name())
                        + " into Go value of type DLCInfo");
        dlcs.push_back(dlc);
    }
    return dlcs;
}

} // namespace

CmdLine::CmdLine(std::vector<std::string> args, std::vector<std::string> &errorsBeforeSetup)
    : m_args(std::move(args))
    , m_errors(errorsBeforeSetup)
{}

std::string CmdLine::getOptionValue(const std::string &name, bool required)
{
    const std::string prefix = "--" + name;
    const std::string *match = nullptr;
    for (std::size_t i = 1; i < m_args.size(); ++i) {
        if (m_args[i].compare(0, prefix.size(), prefix) == 0)
            match = &m_args[i];
    }
    if (!match) {
        const std::string text = fmt::format("[parse cmd args] get option value failed {}: {}\n",
                                             name, log::goList(m_args));
        if (required)
            m_errors.push_back(text);
        else
            FR_LOG.info(text);
        return {};
    }
    const std::size_t colon = match->find(':');
    return colon == std::string::npos ? std::string() : match->substr(colon + 1);
}

std::int64_t CmdLine::getOptionIntValue(const std::string &name, bool required)
{
    const std::string value = getOptionValue(name, required);
    Result<std::int64_t> number = parseDecimal(value);
    if (number.ok())
        return number.value();
    const std::string text
        = fmt::format("[parse cmd args] get int value failed, {}: {}\n", name, value);
    if (required)
        m_errors.push_back(text);
    else
        FR_LOG.withError(number.error()).info(text);
    return 0;
}

std::string CmdLine::decodePath(const std::string &value, const std::string &failureFormat)
{
    Base64Decoded decoded = base64Decode(value);
    if (decoded.err)
        m_errors.push_back(fmt::format(fmt::runtime(failureFormat), decoded.err, value));
    return decoded.bytes;
}

std::vector<DLCInfo> CmdLine::decodeDlcs(const std::string &value, const char *which)
{
    if (value.empty())
        return {};
    const Base64Decoded decoded = base64Decode(value);
    if (decoded.err) {
        m_errors.push_back(
            fmt::format("[parse cmd args] base64 decode {} dlc failed: {}, {} dlc: {}", which,
                        decoded.err, which, value));
    }
    Error err;
    std::vector<DLCInfo> dlcs;
    try {
        dlcs = readDlcList(nlohmann::json::parse(decoded.bytes), err);
    } catch (const nlohmann::json::exception &e) {
        err = Error(e.what());
    }
    if (err) {
        m_errors.push_back(
            fmt::format("[parse cmd args] json unmarshal {} dlc failed: {}, {} dlc: {}", which, err,
                        which, decoded.bytes));
    }
    return dlcs;
}

CmdOption CmdLine::parseCmdOption()
{
    CmdOption o;
    o.gameId = getOptionIntValue("gameid", true);
    o.contentId = getOptionIntValue("contentid", true);
    o.subPort = getOptionIntValue("subport", true);
    o.publishPort = getOptionIntValue("pubport", true);
    o.path = decodePath(getOptionValue("path", true),
                        "[parse cmd args] base64 decode path failed: {}, path: {}");
    o.originDLCs = decodeDlcs(getOptionValue("originDLC", false), "origin");
    o.targetDLCs = decodeDlcs(getOptionValue("targetDLC", false), "target");
    o.env = getOptionValue("env", true);
    o.oversea = getOptionIntValue("oversea", true);
    o.targetVersion = getOptionValue("targetVersion", true);
    o.originVersion = getOptionValue("originVersion", true);
    o.rateLimit = getOptionValue("rateLimit", true);
    o.isSSD = getOptionIntValue("isSSD", true);
    o.deviceId = getOptionValue("deviceId", false);
    o.sysVersion = getOptionValue("sysVer", false);
    o.uid = getOptionValue("uid", false);
    o.appVersion = getOptionValue("appVer", false);
    o.channel = getOptionValue("channel", false);
    o.subChannel = getOptionValue("subChannel", false);
    o.locale = getOptionValue("locale", false);
    o.macAddress = getOptionValue("macAddr", false);
    o.pubAddr = getOptionValue("pubAddr", false);
    o.subAddr = getOptionValue("subAddr", false);
    const std::string secKeyPath = getOptionValue("secKeyPath", false);
    o.secKeyPath = secKeyPath;
    if (!secKeyPath.empty()) {
        const Base64Decoded decoded = base64Decode(secKeyPath);
        if (decoded.err)
            m_errors.push_back(
                fmt::format("[parse cmd args] base64 decode secKeyPath failed: {}, secKeyPath: {}",
                            decoded.err, secKeyPath));
        else
            o.secKeyPath = decoded.bytes;
    }
    o.isRepairMode = getOptionIntValue("isRepairMode", false);
    o.repairListPath = getOptionValue("repairListPath", false);
    if (o.isRepairMode == 1) {
        FR_LOG.info("is repair mode, parse repair list path");
        o.repairListPath = decodePath(
            o.repairListPath, "[parse cmd args] base64 decode repair path failed: {}, path: {}");
        FR_LOG.info("repair list path:" + o.repairListPath);
    }
    return o;
}

Error checkVersionFormat(const std::string &version)
{
    std::size_t segments = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = version.find('.', start);
        const std::string segment
            = version.substr(start, dot == std::string::npos ? dot : dot - start);
        if (segment.empty() || segment.find_first_not_of("0123456789") != std::string::npos)
            return Error("version=" + version);
        ++segments;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return segments == 4 || segments == 5 ? Error() : Error("version=" + version);
}

} // namespace fetchrelay::cmd
