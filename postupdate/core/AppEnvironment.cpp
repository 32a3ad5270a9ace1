#include "core/AppEnvironment.h"

#include "model/RepositoryModel.h"

#include "ModelProvider.h"
#include "Rereadable.h"
#include "ServiceSettings.h"

#include <spdlog/spdlog.h>

namespace postupdate {
namespace {

constexpr int kLive = 0;
constexpr int kQa = 1;

std::string https(const std::string &host)
{
    return "https://" + host;
}

// The data file's table; without a usable one every address has an empty host, so that each
// request fails as a transport failure and its game ends.
EnvironmentTable tableOfTheDataFile()
{
    QString error;
    std::optional<EnvironmentTable> table
        = EnvironmentTable::fromDataFile(ServiceSettings::dataFile(), &error);
    if (table)
        return std::move(*table);
    SPDLOG_ERROR("[rp] the environment table of {} is unusable: {}",
                 ServiceSettings::dataFilePath().toStdString(), error.toStdString());
    return {};
}

Util::Rereadable<AppEnvironmentImpl> &processEnvironment()
{
    static Util::Rereadable<AppEnvironmentImpl> environment;
    return environment;
}

} // namespace

AppEnvironment &AppEnvironment::instance()
{
    return processEnvironment().get(
        [] { return std::make_unique<AppEnvironmentImpl>(tableOfTheDataFile()); });
}

void AppEnvironment::reload()
{
    ServiceSettings::reloadDataFile();
    processEnvironment().reread();
}

AppEnvironmentImpl::AppEnvironmentImpl(EnvironmentTable table)
    : m_table(std::move(table))
{}

std::string AppEnvironmentImpl::entry(const EnvironmentHosts &role) const
{
    switch (m_environment.load()) {
    case kLive:
        return role.live;
    case kQa:
        return role.qa;
    default:
        return {};
    }
}

void AppEnvironmentImpl::setEnvironment(int id)
{
    SPDLOG_INFO("env change {} -> {}", m_environment.exchange(id), id);
}

std::string AppEnvironmentImpl::apiBaseUrl()
{
    return https(entry(m_table.webApi));
}

std::string AppEnvironmentImpl::sessionCookie()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return "sid=" + (repository ? repository->tokenInfo().token : std::string());
}

std::string AppEnvironmentImpl::region()
{
    return "US";
}

std::string AppEnvironmentImpl::locale()
{
    return "zh_Hans";
}

std::string AppEnvironmentImpl::deviceId()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return repository ? repository->guid().toStdString() : std::string();
}

std::string AppEnvironmentImpl::feedbackMainUrl()
{
    return https(entry(m_table.feedback)) + "/main";
}

std::string AppEnvironmentImpl::feedbackListUrl()
{
    return https(entry(m_table.feedback)) + "/list";
}

std::string AppEnvironmentImpl::feedbackHost()
{
    return entry(m_table.feedback);
}

std::string AppEnvironmentImpl::analyticsApiUrl()
{
    return https(entry(m_table.analytics));
}

std::string AppEnvironmentImpl::analyticsAppKey()
{
    return entry(m_table.analyticsAppKey);
}

std::string AppEnvironmentImpl::analyticsProject()
{
    return entry(m_table.analyticsProject);
}

std::string AppEnvironmentImpl::websocketUrl()
{
    return "wss://" + entry(m_table.websocket);
}

std::string AppEnvironmentImpl::passportUrl()
{
    return https(entry(m_table.passport));
}

std::string AppEnvironmentImpl::accountSecurityUrl()
{
    return https(entry(m_table.accountSecurity));
}

std::string AppEnvironmentImpl::filePickerUrl()
{
    return https(entry(m_table.fileUpload)) + "/zidorazavud/file/new/";
}

std::string AppEnvironmentImpl::environmentName()
{
    switch (m_environment.load()) {
    case kLive:
        return "live";
    case kQa:
        return "qa";
    default:
        return {};
    }
}

std::string AppEnvironmentImpl::kidsProtectionUrl()
{
    return https(entry(m_table.kidsProtection));
}

std::string AppEnvironmentImpl::clientWebHost()
{
    return entry(m_table.webPages) == m_webHost ? "0" : "1";
}

} // namespace postupdate
