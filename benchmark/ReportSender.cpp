#include "ReportSender.h"

#include "Registry.h"
#include "ServiceSettings.h"

namespace benchmark {

namespace {

const char *const kGameCode = "vrok";
constexpr std::size_t kUserIdBuffer = 256; // the value read holds at most 255 bytes
constexpr int kUserIdLength = 36;

std::string userId()
{
    const platform::RegistryKey key(platform::RegistryHive::CurrentUser,
                                    QStringLiteral("Software\\Orlimar\\vrok"));
    const QString id = key.string(QStringLiteral("uuid"));
    if (id.isEmpty() || id.toUtf8().size() >= static_cast<int>(kUserIdBuffer))
        return "empty";
    return id.left(kUserIdLength).toStdString();
}

} // namespace

std::string contentType(const std::string &path)
{
    const auto dot = path.rfind('.');
    const auto separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return "application/unknown";
    return "application/" + path.substr(dot + 1);
}

void ReportSender::addFile(std::string path)
{
    m_files.push_back(std::move(path));
}

void ReportSender::setBasicInfo(const std::string &basicInfo)
{
    m_url = ServiceSettings::text(QStringLiteral("service/report/url")).toStdString();
    m_gameCode = kGameCode;
    m_basicInfo = basicInfo;
    if (m_basicInfo.find("uid:") != std::string::npos)
        return;
    if (!m_basicInfo.empty())
        m_basicInfo += ',';
    m_basicInfo += "uid:" + userId();
}

bool ReportSender::send()
{
    SendStatus &status = m_sender.status();
    status.record("[sending_report]");
    status.record("Sending error report over HTTP...");
    status.record("Preparing HTTP request data...");
    MultipartRequest request;
    request.url = m_url;
    request.textParts = {{"basicinfo", m_basicInfo}, {"encode", "utf8"}, {"game", m_gameCode}};
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        request.fileParts["file" + std::to_string(i + 1)] = {m_files[i], contentType(m_files[i])};
    }
    const bool sent = m_sender.send(request);
    status.record(sent ? "[status_success]" : "[status_failed]");
    status.setCompletionCode(1);
    return sent;
}

} // namespace benchmark
