/*
 * Keeps the T559 title's package lists, decides whether its patch must be forced, and answers
 * questions about its tag files and the machine. The lists start from built-in defaults, and init
 * asks for a served configuration that replaces them as a whole. The patch check reads the patch
 * address from the installed package, fetches the server's MD5 and compares it with the one in the
 * local patch file; a difference, or enough data to compact, emits sigForcePatch. The package
 * lists and server MD5s are guarded by m_mutex, which is released before files are read or signals
 * sent.
 */
#include "T559Model.h"

#include "GameRunCatalogue.h"
#include "HexValue.h"
#include "LauncherConfig.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "ProcessUtil.h"
#include "ReplyParsing.h"
#include "RepositoryModel.h"
#include "T559RecommendLevel.h"
#include "TitleFileResp.h"
#include "WeakSelf.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include <spdlog/spdlog.h>

namespace {

constexpr qint64 kCompactThresholdBytes = 6442450944; // 6 GiB

// The whole file, empty when it cannot be read.
QByteArray t559ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first line of a text file; nullopt when it cannot be opened.
std::optional<QString> t559FirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return QTextStream(&file).readLine();
}

// The config and patch files hold hex-encoded text and must pass through here before they are
// parsed. The tag files are read as plain text instead.
QString t559Unscrambled(const QByteArray &content)
{
    return QString::fromStdString(Util::decodeHexValue(content.toStdString()));
}

// A value that is no array gives an empty list, which applyLauncherConfig treats as incomplete
// data. An element that is no string becomes an empty string.
QStringList t559TextList(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &element : value.toArray())
        list << element.toString();
    return list;
}

} // namespace

// Starting from the defaults gives the getters an answer before the served configuration arrives,
// or when it does not arrive.
T559Model::T559Model() : m_packages(defaultPackages()) {}

T559Model::~T559Model() = default;

void T559Model::init()
{
    SPDLOG_INFO("[t559] model init");
    fetchLauncherConfig();
}

void T559Model::uninit()
{
    SPDLOG_INFO("[t559] model uninit");
}

// Without a repository, or on a channel outside the table, the answer is 69. The channel
// "mkt-t559-hzcs" gives 70.
int T559Model::GetGameDownloadGameId()
{
    static const std::map<std::string, int> idsByChannel = {
        {"mkt-t559-neice", 69},
        {"mkt-t559-hzcs", 70},
        {"mkt-t559-special", 71},
    };
    int gameId = 69;
    if (const auto repo = repository()) {
        const auto it = idsByChannel.find(repo->channel());
        if (it != idsByChannel.end())
            gameId = it->second;
    }
    SPDLOG_WARN("GetGameDownloadGameId: current game id is {}", gameId);
    return gameId;
}

// ---- packages ----

T559Model::Packages T559Model::defaultPackages()
{
    // Core keys are the base package followed by the catalogue's region packages; the extend keys
    // are the optional ones. Each key listed here also gets a display name, since the interface
    // looks names up by key.
    const GameRunCatalogue &catalogue = GameRunCatalogue::instance();
    Packages packages;
    packages.core << QStringLiteral("pkg");
    packages.names = {{"pkg", "基础资源"}, {"waiguan", "外观"}, {"cutscene", "剧情"}};
    for (const auto &[key, name] : catalogue.t559RegionPackages()) {
        packages.core << QString::fromStdString(key);
        packages.names[key] = name;
    }
    packages.extend << QStringLiteral("waiguan") << QStringLiteral("cutscene")
                    << QStringLiteral("pvp") << QStringLiteral("pve");
    for (const std::string mode : {"pvp", "pve"})
        packages.names[mode] = catalogue.t559ModePackageName(mode);
    return packages;
}

void T559Model::fetchLauncherConfig()
{
    LogicRequest().fetchT559LauncherConfig([weak = weakSelf(this)](ResponseBase response) {
        // The reply can outlive the model, so nothing of it is touched until the weak reference
        // has been locked.
        const auto self = weak.lock();
        if (!self)
            return;
        if (!response.ok || response.raw.empty()) {
            SPDLOG_WARN("[t559] fetchLauncherConfig failed, using defaults");
            return;
        }
        self->applyLauncherConfig(response.raw);
    });
}

// Takes over a configuration whole or not at all. Every early return leaves m_packages unchanged,
// so a broken reply cannot mix its lists with those already in use.
void T559Model::applyLauncherConfig(const std::string &body)
{
    QJsonParseError error{};
    const QJsonDocument document = replyparsing::parseDocument(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        SPDLOG_WARN("[t559] fetchLauncherConfig parse failed, using defaults");
        return;
    }
    const QJsonObject fenbao = document.object().value(QStringLiteral("fenbao")).toObject();
    if (fenbao.isEmpty()) {
        SPDLOG_WARN("[t559] fetchLauncherConfig: fenbao section missing, using defaults");
        return;
    }
    // Filled as a local object first, so the parsing needs no lock and the getters do not see a
    // half-filled state.
    Packages packages;
    packages.core = t559TextList(fenbao.value(QStringLiteral("core")));
    packages.extend = t559TextList(fenbao.value(QStringLiteral("extend")));
    const QJsonObject names = fenbao.value(QStringLiteral("names")).toObject();
    for (auto it = names.begin(); it != names.end(); ++it)
        packages.names[it.key().toStdString()] = it.value().toString().toStdString();
    // One empty part rejects the whole reply: core and extend lists without any names, for
    // example, are not used.
    if (packages.core.isEmpty() || packages.extend.isEmpty() || packages.names.empty()) {
        SPDLOG_WARN("[t559] fetchLauncherConfig: incomplete data, using defaults");
        return;
    }
    SPDLOG_INFO("[t559] fetchLauncherConfig success, core={} extend={} names={}",
                packages.core.size(), packages.extend.size(), packages.names.size());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packages = std::move(packages);
}

QStringList T559Model::getDownloadPackageKeys() const
{
    // The list is returned by value, so the caller's copy stays valid when applyLauncherConfig
    // replaces m_packages.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packages.core;
}

QStringList T559Model::getOptionalPackageKeys() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packages.extend;
}

std::unordered_map<std::string, std::string> T559Model::getPackageNameTable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packages.names;
}

// ---- folders ----

QString T559Model::packageFolder(const std::string &pkg)
{
    // Empty without a repository. Callers must test for that before they touch a file, because
    // QDir takes an empty path as the current directory and would look for the tags there.
    const auto repo = repository();
    return repo ? repo->installPath(kGameId, QString::fromStdString(pkg)) : QString();
}

QString T559Model::gameFolder(int gameId)
{
    const auto repo = repository();
    return repo ? repo->installPath(gameId) : QString();
}

// ---- patch check ----

std::string T559Model::GetPatchInfoAddr(const QString &pkg)
{
    // Reads the address from the package's own config file, then adapts it to the kind of package.
    // The order matters: "lowlow" goes in by counting underscore-separated parts, and the "_pre"
    // ending is added to that result.
    const QString folder = packageFolder(pkg.toStdString());
    QString address;
    if (!folder.isEmpty()) {
        const QString document = t559Unscrambled(t559ReadFile(QDir(folder).filePath(QStringLiteral("deploy/config/config"))));
        QXmlStreamReader xml(document);
        // Looks through the direct children of the root element and stops at the first patch_url.
        // Other children are skipped with all their content, so a patch_url nested deeper does not
        // match.
        if (xml.readNextStartElement()) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("patch_url")) {
                    address = xml.readElementText();
                    SPDLOG_WARN("Dom Element: {}", document.toStdString());
                    break;
                }
                xml.skipCurrentElement();
            }
        }
    }
    // The new part becomes the fifth: "a_b_c_d_e.txt" turns into "a_b_c_d_lowlow_e.txt". The
    // minimum keeps the insert position within the list when the address has fewer than four
    // parts.
    if (pkg.contains(QLatin1String("low"))) {
        QStringList parts = address.split(QLatin1Char('_'));
        parts.insert(std::min(4, int(parts.size())), QStringLiteral("lowlow"));
        address = parts.join(QLatin1Char('_'));
    }
    if (IsPrePatch(pkg)) {
        // Replaces the ending from the last dot on: "a_b.txt" becomes "a_b_pre.txt". An address
        // without a dot just gets the new ending appended.
        const int dot = address.lastIndexOf(QLatin1Char('.'));
        address = (dot < 0 ? address : address.left(dot)) + QStringLiteral("_pre.txt");
    }
    return address.toStdString();
}

// The MD5 that the local patch file records, empty when the file is missing, empty or not usable.
// The empty result differs from any real server MD5, so isNeedPatch then forces a patch.
QString T559Model::GetLocalPatchMD5(const QString &pkg)
{
    // The local file carries the same name as the last part of the patch address, so a change in
    // how GetPatchInfoAddr builds addresses also changes which local file is read.
    const QString name = QUrl(QString::fromStdString(GetPatchInfoAddr(pkg))).fileName(QUrl::FullyDecoded);
    const QString folder = packageFolder(pkg.toStdString());
    const QString path = QDir(folder).filePath(QStringLiteral("LocalData/Patch/") + name);
    if (folder.isEmpty() || name.isEmpty() || !QFileInfo(path).isFile()) {
        SPDLOG_WARN("GetPatchMD5: patch file is not exist -- {}", path.toStdString());
        return {};
    }
    const QByteArray content = t559ReadFile(path);
    if (content.isEmpty()) {
        SPDLOG_WARN("GetPatchMD5: patch file is empty -- {}", path.toStdString());
        return {};
    }
    return GetMD5FromData(t559Unscrambled(content).toStdString());
}

// The MD5 is taken from the "patchmd5" field of the decoded text; no hash is calculated here.
QString T559Model::GetMD5FromData(const std::string &text)
{
    const QJsonDocument document = replyparsing::parseDocument(QByteArray::fromStdString(text));
    if (!document.isObject()) {
        SPDLOG_WARN("GetMD5FromData: patch file is not a json object");
        return {};
    }
    const QJsonObject object = document.object();
    if (!object.contains(QStringLiteral("patchmd5"))) {
        SPDLOG_WARN("GetMD5FromData: patch file has no md5 info");
        return {};
    }
    const QString md5 = object.value(QStringLiteral("patchmd5")).toString();
    SPDLOG_INFO("GetMD5FromData: got md5 with {}", md5.toStdString());
    return md5;
}

// True when the package's extra config has "pre" set to the JSON value true. A missing or
// unreadable file, or a "pre" of another type such as "1", counts as false.
bool T559Model::IsPrePatch(const QString &pkg)
{
    const QString folder = packageFolder(pkg.toStdString());
    const QString path = QDir(folder).filePath(QStringLiteral("LocalData/Patch/extra_patch_config.txt"));
    if (folder.isEmpty() || !QFileInfo::exists(path)) {
        SPDLOG_INFO("IsPrePatch: extra file is not exist.");
        return false;
    }
    const QJsonDocument document = replyparsing::parseDocument(t559Unscrambled(t559ReadFile(path)).toUtf8());
    if (!document.isObject()) {
        SPDLOG_WARN("IsPrePatch: json doc is not object.");
        return false;
    }
    if (!document.object().contains(QStringLiteral("pre"))) {
        SPDLOG_WARN("IsPrePatch: json object do not contain pre.");
        return false;
    }
    return document.object().value(QStringLiteral("pre")).toBool(false);
}

// Starts the check for the currently selected package; other games are ignored. The result arrives
// through isNeedPatch once the server has answered.
void T559Model::checkGamePatchInfo(int gameId)
{
    if (gameId != kGameId)
        return;
    const auto repo = repository();
    if (!repo)
        return;
    const QString pkg = repo->pkgIndex(kGameId);
    LogicRequest().fetchT559PatchInfo(
        GetPatchInfoAddr(pkg), [weak = weakSelf(this), pkg](PatchInfoResp response) {
            const auto self = weak.lock();
            const auto repo = repository();
            if (!self || !repo)
                return;
            // The selected package may have changed while the request was running. An answer for
            // the earlier one is dropped, so that no patch is forced for a package no longer
            // selected.
            const QString current = repo->pkgIndex(kGameId);
            if (current != pkg) {
                SPDLOG_WARN("checkGamePatchInfo: current pkg is {}, last pkg is {}, about to quit.",
                            current.toStdString(), pkg.toStdString());
                return;
            }
            // Without an answer there is nothing to compare with: no forced patch.
            if (!response.ok) {
                SPDLOG_WARN("checkGamePatchInfo: patch info of {} not received, code {}",
                            pkg.toStdString(), response.code);
                return;
            }
            self->isNeedPatch(pkg, response.data.patchmd5);
        });
}

void T559Model::isNeedPatch(const QString &pkg, const std::string &serverMd5)
{
    {
        // The lock ends with this block. The checks below read files, and a slot connected
        // directly to the signal may call hasServerPatchMd5, which locks the same mutex and would
        // deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_serverPatchMd5[pkg] = serverMd5;
    }
    // The compaction check comes first, and when it is true the local patch file is not read.
    // Otherwise any difference between the two MD5s forces the patch, also when the local one is
    // empty.
    const bool force = isNeedCompatch(kGameId)
                       || QString::fromStdString(serverMd5) != GetLocalPatchMD5(pkg);
    if (force)
        emit sigForcePatch(kGameId, pkg);
    else
        SPDLOG_INFO("isNeedPatch: no need to patch -- {}", pkg.toStdString());
}

void T559Model::removePatchInfo(const QString &pkg)
{
    // After this hasServerPatchMd5 answers false for the package until isNeedPatch stores a new
    // answer.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverPatchMd5.erase(pkg);
}

bool T559Model::hasServerPatchMd5(const QString &pkg) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serverPatchMd5.count(pkg) != 0;
}

// ---- tags ----

qint64 T559Model::compactableSize(int gameId, const QString &pkg, const char *logTag)
{
    // Reads a byte count from the first line of the tag. A missing file, an empty file and a text
    // that is no number all give 0, which stays below the threshold and so means no compaction.
    const auto repo = repository();
    const QString folder = repo ? repo->installPath(gameId, pkg) : QString();
    const QString path = QDir(folder).filePath(QStringLiteral("LocalData/Patch/CanCompactSize.tag"));
    const std::optional<QString> line = folder.isEmpty() ? std::nullopt : t559FirstLine(path);
    if (!line) {
        SPDLOG_WARN("{}: file not exist -- {}.", logTag, path.toStdString());
        return 0;
    }
    // A null line means the file was opened but holds nothing, unlike the nullopt above, where it
    // could not be opened.
    if (line->isNull()) {
        SPDLOG_ERROR("{}: can not read -- {}.", logTag, path.toStdString());
        return 0;
    }
    return line->trimmed().toLongLong();
}

bool T559Model::isNeedCompatch(int gameId, const QString &pkg)
{
    SPDLOG_INFO("check compact.");
    const qint64 size = compactableSize(gameId, pkg, "check compact");
    // The threshold itself already counts: 6442450944 bytes need compaction, 6442450943 do not.
    if (size < kCompactThresholdBytes) {
        SPDLOG_WARN("check compact: no need compact with size - {}.", size);
        return false;
    }
    SPDLOG_WARN("check compact: need compact with size - {}.", size);
    return true;
}

// Asking uses the tag up: it is deleted, so the next call answers false. If the deletion fails,
// the answer is still true and the next call reports the same tag again.
bool T559Model::hasEngineUpdateTag()
{
    const QString folder = gameFolder(kGameId);
    const QString path = QDir(folder).filePath(QStringLiteral("LocalData/engine_update.tag"));
    if (folder.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Windows refuses to delete a read-only file, so the owner's write permission is added first.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    if (!QFile::remove(path))
        SPDLOG_WARN("engine update tag could not be removed - {}", path.toStdString());
    return true;
}

bool T559Model::IsDX12Crash()
{
    const QString folder = gameFolder(kGameId);
    const QString path = QDir(folder).filePath(QStringLiteral("LocalData/dx12_crash_info.tag"));
    if (folder.isEmpty() || !QFileInfo::exists(path)) {
        SPDLOG_WARN("IsDX12Crash: file is not exists - {}", path.toStdString());
        return false;
    }
    const std::optional<QString> line = t559FirstLine(path);
    if (!line) {
        SPDLOG_ERROR("IsDX12Crash: failed to open file - {}", path.toStdString());
        return false;
    }
    // The first line holds a number, and 5 is the lowest that counts as a crash: "4" gives false,
    // "5" gives true, and a text that is no number gives false.
    return line->trimmed().toInt() > 4;
}

// Deleting the tag makes IsDX12Crash answer false until a new one is written.
void T559Model::RemoveDX12CrashTag()
{
    const QString folder = gameFolder(kGameId);
    if (!folder.isEmpty())
        QFile::remove(QDir(folder).filePath(QStringLiteral("LocalData/dx12_crash_info.tag")));
}

// ---- the machine ----

bool T559Model::IsSupportAVX()
{
    // The processor does not change while the program runs, so the first result is kept and the
    // test is not repeated.
    if (!m_avxSupported)
        m_avxSupported = Util::isAvxSupported();
    return *m_avxSupported;
}

// Joins the hardware addresses with semicolons, in upper case and with hyphens for colons, so
// "0a:1b" becomes "0A-1B". Loopback adapters and those without an address are left out.
std::string t559MacAddressText(const std::vector<AdapterInfo> &adapters)
{
    QStringList perAdapter;
    for (const AdapterInfo &adapter : adapters) {
        if (adapter.type == QNetworkInterface::Loopback || adapter.hardwareAddress.isEmpty())
            continue;
        perAdapter << adapter.hardwareAddress.toUpper().replace(QLatin1Char(':'), QLatin1Char('-'));
    }
    return perAdapter.join(QLatin1Char(';')).trimmed().toStdString();
}

std::string T559Model::GetMacAddress()
{
    static std::mutex mutex;
    static std::string text;
    std::lock_guard<std::mutex> lock(mutex);
    // The text is shared by the whole process and kept once found. An empty result is not kept, so
    // a call made before any adapter is present does not stop a later one from finding it.
    if (text.empty())
        text = t559MacAddressText(systemAdapters());
    return text;
}

int T559Model::GetRecommendLevel(bool force)
{
    return T559RecommendLevel::instance().level(force);
}

QString T559Model::GetGpuName()
{
    return T559RecommendLevel::instance().gpuName();
}
