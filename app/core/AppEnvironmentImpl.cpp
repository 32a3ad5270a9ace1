#include "AppEnvironmentImpl.h"

#include "EnvironmentSources.h"
#include "File.h"
#include "Installed.h"
#include "Locations.h"
#include "Rereadable.h"
#include "ServiceSettings.h"
#include "SystemInfo.h"

#include <QJsonValue>

#include <spdlog/spdlog.h>

namespace {

constexpr int kLive = 0;
constexpr int kQa = 1;
// The R418 title, whose extended data may name its patch checksum list.
constexpr int kR418GameId = 36;

std::string https(const std::string &host)
{
    return "https://" + host;
}

std::shared_ptr<EnvironmentSources> sources()
{
    return Installed<EnvironmentSources>::current();
}

Util::Rereadable<AppEnvironmentImpl> &processTable()
{
    static Util::Rereadable<AppEnvironmentImpl> table;
    return table;
}

EnvironmentTable tableOfTheDataFile()
{
    QString error;
    std::optional<EnvironmentTable> table
        = EnvironmentTable::fromDataFile(ServiceSettings::dataFile(), &error);
    if (!table) {
        const std::string message = "[env] the environment table of "
                                    + ServiceSettings::dataFilePath().toStdString()
                                    + " is unusable: " + error.toStdString();
        SPDLOG_CRITICAL("{}", message);
        spdlog::default_logger_raw()->flush();
        qFatal("%s", message.c_str());
    }
    return std::move(*table);
}

} // namespace

AppEnvironment &AppEnvironment::instance()
{
    return processTable().get([] {
        return std::make_unique<AppEnvironmentImpl>(tableOfTheDataFile(),
                                                    platform::userConfigRoot());
    });
}

void AppEnvironment::reload()
{
    ServiceSettings::reloadDataFile();
    processTable().reread();
}

AppEnvironmentImpl::AppEnvironmentImpl(EnvironmentTable table, QString csvFolder)
    : m_table(std::move(table))
    , m_csvFolder(std::move(csvFolder))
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

const std::string &AppEnvironmentImpl::webHost()
{
    std::call_once(m_webHostOnce, [this] {
        const std::string debugHost = sources()->debugWebViewDomain();
        m_webHost = debugHost.empty() ? entry(m_table.webPages) : debugHost;
    });
    return m_webHost;
}

std::string AppEnvironmentImpl::pageHost()
{
    const QMap<QByteArray, QByteArray> csv = Util::File::readCsvMap(m_csvFolder);
    const auto it = csv.find(QByteArray::number(m_environment.load()));
    return it != csv.end() ? it->toStdString() : webHost();
}

void AppEnvironmentImpl::setEnvironment(int id)
{
    const int previous = m_environment.exchange(id);
    spdlog::default_logger_raw()->log(
        spdlog::source_loc{__FILE__, __LINE__, "AppEnvironmentImpl::setEnvironment"},
        spdlog::level::info, "env change {} -> {}", previous, id);
}

std::string AppEnvironmentImpl::apiBaseUrl()
{
    return https(entry(m_table.webApi));
}

std::string AppEnvironmentImpl::webBaseUrl()
{
    return https(pageHost());
}

std::string AppEnvironmentImpl::exchangeUrl(const std::string &code)
{
    const std::string base = https(webHost());
    return base + "/web/exchange?exchangeCode=" + code + "&redirectUrl=" + base + "/my/account";
}

std::string AppEnvironmentImpl::sessionCookie()
{
    return "sid=" + sources()->sessionToken();
}

std::string AppEnvironmentImpl::region()
{
    return "US";
}

std::string AppEnvironmentImpl::locale()
{
    return sources()->language().toStdString();
}

std::string AppEnvironmentImpl::deviceId()
{
    const QString guid = sources()->machineGuid();
    return guid.isEmpty() ? Util::macAddress().toStdString() : guid.toStdString();
}

std::string AppEnvironmentImpl::feedbackMainUrl()
{
    return https(entry(m_table.feedback)) + "/main";
}

std::string AppEnvironmentImpl::feedbackListUrl()
{
    return https(entry(m_table.feedback)) + "/list";
}

std::string AppEnvironmentImpl::feedbackQaDetailUrl(int)
{
    const bool qa = m_environment.load() == kQa;
    return https(entry(m_table.feedback)) + (qa ? "/qa_detail/713" : "/qa_detail/689");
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

std::string AppEnvironmentImpl::purchasePageUrl()
{
    return webBaseUrl() + "/vsk/purchase";
}

std::string AppEnvironmentImpl::bindAccountPageUrl()
{
    return webBaseUrl() + "/vsk/bindAccount";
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

std::string AppEnvironmentImpl::communityDiscussionUrl(int appId)
{
    return https(pageHost()) + "/community/discussion?appid=" + std::to_string(appId);
}

std::string AppEnvironmentImpl::communityDetailUrl(int appId, int sectionId,
                                                   const std::string &momentId)
{
    return https(pageHost()) + "/community/detail?appid=" + std::to_string(appId)
           + "&momentid=" + momentId + "&sectionid=" + std::to_string(sectionId);
}

std::string AppEnvironmentImpl::messageInteractiveUrl()
{
    return https(pageHost()) + "/message/interactive";
}

std::string AppEnvironmentImpl::messageReviewUrl()
{
    return https(pageHost()) + "/message/review";
}

std::string AppEnvironmentImpl::partnerPageUrl()
{
    return https(pageHost()) + "/hybird/#/partner";
}

std::string AppEnvironmentImpl::partnerShopUrl()
{
    return https(entry(m_table.partnerShop));
}

std::string AppEnvironmentImpl::appGamePageUrl()
{
    return https(pageHost()) + "/hybird/#/games/app-%1";
}

std::string AppEnvironmentImpl::platformMessageUrl()
{
    return https(pageHost()) + "/static/message/platform?id=%1";
}

std::string AppEnvironmentImpl::personPageUrl()
{
    return https(pageHost()) + "/person?id=%1";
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

std::string AppEnvironmentImpl::passwordRecoveryUrl()
{
    return https(entry(m_table.passwordRecovery)) + "/account/password/recovery";
}

std::string AppEnvironmentImpl::driftwingHistoryUrl()
{
    return https(entry(m_table.driftwingHistory)) + "/news/2010/6/3/5742_216686.html";
}

std::string AppEnvironmentImpl::publicWebSiteUrl()
{
    return https(entry(m_table.publicWebSite));
}

std::string AppEnvironmentImpl::webLoginPageUrl()
{
    return webBaseUrl() + "/static/web/login?platform=client";
}

std::string AppEnvironmentImpl::mediaPageUrl()
{
    return webBaseUrl() + "/dark/#/media";
}

std::string AppEnvironmentImpl::r418PatchListUrl()
{
    const QString patchPath = sources()->patchMd5FilePath(kR418GameId);
    if (!patchPath.isEmpty())
        return https(entry(m_table.r418Update)) + "/pl/"
               + patchPath.split(QLatin1Char('/')).last().toStdString();
    return https(entry(m_table.r418Update)) + "/pl/w61904_patchmd5_windows_normal.txt";
}

std::string AppEnvironmentImpl::p731PatchMd5Url()
{
    return https(entry(m_table.p731Update)) + "/pl/p731_pc_public_patchmd5_win_high.txt";
}

std::string AppEnvironmentImpl::p731PatchListUrl()
{
    return https(entry(m_table.p731Update))
           + "/pl/ZorvaGame_p731_pc_public_pathrun_pc_game_md5_engine_formal.txt";
}

std::string AppEnvironmentImpl::t559LauncherInfoUrl()
{
    return https(entry(m_table.t559Update)) + "/pl/" + m_table.t559LauncherInfoFile;
}

std::string AppEnvironmentImpl::t559LauncherConfigUrl()
{
    return https(entry(m_table.t559Update)) + "/pl/" + m_table.t559LauncherConfigFile;
}

std::string AppEnvironmentImpl::k204GpuConfigUrl()
{
    const bool qa = m_environment.load() == kQa;
    return https(entry(m_table.k204Update)) + (qa ? "/patch/win_gpu_cfg" : "/win_gpu_cfg");
}

std::string AppEnvironmentImpl::tarnfellSiteUrl()
{
    return https(entry(m_table.tarnfellSite));
}

std::string AppEnvironmentImpl::gameAgreementUrl()
{
    return https(entry(m_table.gameAgreement));
}

std::string AppEnvironmentImpl::hardwareRequirementPageUrl()
{
    return webBaseUrl() + "/app/37/requirement";
}

std::string AppEnvironmentImpl::clientWebHost()
{
    return webHost() == entry(m_table.webPages) ? "0" : "1";
}
