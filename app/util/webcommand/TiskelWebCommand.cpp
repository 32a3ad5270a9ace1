#include "TiskelWebCommand.h"

#include "UrlParser.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

namespace webcmd {
namespace {

// Logs the parts of a command under the name of the operation that split it.
UrlParser split(const QString &cmdLine, const char *function)
{
    const QByteArray text = cmdLine.toUtf8();
    UrlParser parser(text.toStdString());
    spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, function},
                                      spdlog::level::info,
                                      "Web command parse, pCmdLine: {}, scheme: {}, host name: {}, "
                                      "port: {}, path: {}, param: {}, "
                                      "fragment: {}",
                                      text.toStdString(), parser.scheme, parser.host, parser.port,
                                      parser.path, parser.query, parser.fragment);
    return parser;
}

template<typename... Args>
void logAs(const char *function, spdlog::level::level_enum level,
           spdlog::format_string_t<Args...> format, Args &&...args)
{
    spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, function}, level,
                                      format, std::forward<Args>(args)...);
}

} // namespace

TiskelWebCommand *TiskelWebCommand::instance()
{
    static TiskelWebCommand command;
    return &command;
}

bool TiskelWebCommand::onWebCmdProc(QString cmdLine)
{
    if (cmdLine.isEmpty())
        return false;
    const UrlParser parser = split(cmdLine, "webcmd::TiskelWebCommand::parseCmd");
    if (parser.query.empty())
        return false;
    std::map<std::string, std::string> pairs;
    UrlParser::parseQuery(pairs, parser.query, true);
    if (pairs.empty())
        return false;
    if (!m_mutex.tryLock()) {
        logAs("webcmd::TiskelWebCommand::onWebCmdProc", spdlog::level::warn, "Failed to get lock.");
        return true;
    }
    m_params.clear();
    for (const auto &[key, value] : pairs)
        m_params.insert(QByteArray::fromStdString(key), QByteArray::fromStdString(value));
    m_mutex.unlock();
    return true;
}

QString TiskelWebCommand::getHostName(QString cmdLine)
{
    if (cmdLine.isEmpty())
        return {};
    return QString::fromStdString(split(cmdLine, "webcmd::TiskelWebCommand::getHostName").host);
}

bool TiskelWebCommand::parseGameCmd(QString cmdLine)
{
    if (cmdLine.isEmpty())
        return false;
    const QByteArray text = cmdLine.toUtf8();
    const UrlParser parser(text.toStdString());
    logAs("webcmd::TiskelWebCommand::parseGameCmd", spdlog::level::info,
          "game command parse, pCmdLine: {}, game params: {}", text.toStdString(),
          parser.gameParams);
    if (parser.gameParams.empty())
        return false;
    m_gameParams = QByteArray::fromStdString(parser.gameParams);
    return true;
}

bool TiskelWebCommand::parseParams(bool &isPtr, QString &serverType)
{
    const QByteArray params = m_gameParams;
    if (params.size() < 11 || !params.contains(kParamGameStart.toUtf8()))
        return false;
    if (params.contains(kParamPtr.toUtf8()))
        isPtr = true;
    if (params.contains(kParamServerType.toUtf8())) {
        const QList<QByteArray> words = params.split(' ');
        for (int i = 0; i + 1 < words.size(); ++i) {
            if (words[i] == kParamServerType.toUtf8()) {
                serverType = QString::fromUtf8(words[i + 1].trimmed());
                break;
            }
        }
    }
    return true;
}

bool TiskelWebCommand::readString(QString key, QString &value)
{
    if (!m_mutex.tryLock()) {
        logAs("webcmd::TiskelWebCommand::readString", spdlog::level::warn, "Failed to get lock.");
        return false;
    }
    const auto found = m_params.constFind(key.toUtf8());
    const bool present = found != m_params.constEnd();
    if (present)
        value = QString::fromUtf8(found.value());
    m_mutex.unlock();
    return present;
}

bool TiskelWebCommand::readInt(QString key, int &value)
{
    QString text;
    if (!readString(key, text))
        return false;
    try {
        value = std::stoi(text.toStdString());
        return true;
    } catch (const std::invalid_argument &e) {
        logAs("webcmd::TiskelWebCommand::readInt", spdlog::level::warn, "Invalid argument: {}",
              e.what());
    } catch (const std::out_of_range &e) {
        logAs("webcmd::TiskelWebCommand::readInt", spdlog::level::warn, "Out of range: {}",
              e.what());
    } catch (...) {
        logAs("webcmd::TiskelWebCommand::readInt", spdlog::level::warn, "### Error: not found...");
    }
    return false;
}

} // namespace webcmd

QByteArray decodeBase64Param(const QString &text)
{
    return QByteArray::fromBase64(QByteArray::fromPercentEncoding(text.toUtf8()));
}
