// The small files a game finds in its install folder: its sub-channel, the R418 start parameter,
// the Y38 account markers and the client's local messaging settings.
#include "GameRegularModel.h"

#include "InstallPaths.h"

#include "IpcModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "T559Model.h"
#include "UserSessionModel.h"

#include "AesEncode.h"
#include "Random.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <spdlog/spdlog.h>

#include <exception>
#include <optional>

namespace {

constexpr int kStagedEngineGameId = 37;
constexpr int kMarkerKeyGameId = 95;
constexpr qint64 kMarkerTrailerSize = 12;

const char kR418StartParamFile[] = "LocalData/Patch/b22efae1d67494d7b728c8c0f8cd11fb";
const char *const kY38MarkerFiles[] = {
    "Virelle_Data\\StreamingAssets\\AssetsNotPatch\\Blocks\\vfc_2999",
    "Virelle_Data\\StreamingAssets\\NoAB\\res",
};

bool isDecimalEqual(const std::string &value, int number)
{
    bool ok = false;
    const int parsed = QString::fromStdString(value).toInt(&ok);
    return ok && parsed == number;
}

// The marker block: filler, the ciphertext at p, filler, then p, "VROZ" and n (little-endian).
QByteArray markerBlock(const QByteArray &ciphertext, qint64 totalSize)
{
    const qint64 n = ciphertext.size();
    const qint64 p = Util::randomBetween(0, totalSize - kMarkerTrailerSize - n);
    QByteArray block(int(totalSize), '\0');
    QRandomGenerator::global()->generate(reinterpret_cast<quint32 *>(block.data()),
                                         reinterpret_cast<quint32 *>(block.data()) + totalSize / 4);
    block.replace(int(p), int(n), ciphertext);
    const auto putLe32 = [&block](qint64 offset, quint32 value) {
        for (int i = 0; i < 4; ++i)
            block[int(offset) + i] = char((value >> (8 * i)) & 0xff);
    };
    const qint64 trailer = totalSize - kMarkerTrailerSize;
    putLe32(trailer, quint32(p));
    block.replace(int(trailer) + 4, 4, QByteArray("VROZ"));
    putLe32(trailer + 8, quint32(n));
    return block;
}

qint64 markerSize(const QString &relativePath)
{
    if (relativePath.contains(QLatin1String("vfc_2999")))
        return 1048576;
    if (relativePath.contains(QLatin1String("NoAB")))
        return 65536;
    SPDLOG_ERROR("[y38-marker] unknown rel path, fallback to {} bytes: {}", 65536,
                 relativePath.toStdString());
    return 65536;
}

// Where the sub-channel of the write_local_file entries comes from.
enum class SubChannelSource { LaunchChannel, AppChannel, ClientChannel };

struct SubChannelChoice
{
    SubChannelSource source;
    std::string clientChannel;
    QString launchChannel;
    std::string appChannel;
};

// The first source that applies, or nothing when the game gets no sub-channel file.
std::optional<SubChannelChoice> chooseSubChannel(int gameId, RepositoryModel &repo,
                                                 const MyGamesModel &games)
{
    SubChannelChoice choice{SubChannelSource::LaunchChannel, repo.channel(), {}, {}};
    const std::string &channel = choice.clientChannel;
    if (repo.hasLaunchChannel(gameId)) {
        const auto ipc = ModelProvider::getModel<IpcModel>();
        const std::string code = ipc ? ipc->getGameProjectCode(gameId, 0) : std::string();
        const std::string prefix = "mkt-" + code + "-";
        if (!code.empty() && channel.rfind(prefix, 0) == 0) {
            SPDLOG_INFO("Priority1 skipped by internal channel protection: jfgameId={}, prefix={}, "
                        "ChannelChannel={}",
                        code, prefix, channel);
        } else {
            choice.launchChannel = repo.launchChannel(gameId);
            SPDLOG_INFO("Found delayed launch channel for gameId: {}, channel: {}", gameId,
                        choice.launchChannel.toStdString());
            return choice;
        }
    }
    const std::string channelAppId = repo.channelGameId();
    SPDLOG_INFO("channelAppId: {}, gameId: {}", channelAppId, gameId);
    if (isDecimalEqual(channelAppId, gameId) && channel != "platform") {
        SPDLOG_INFO("channelAppId matches gameId: {}, using sub-channel logic", gameId);
        choice.source = SubChannelSource::ClientChannel;
        return choice;
    }
    if (channel.rfind("mkt-v63-", 0) == 0 && isV63Game(gameId)) {
        SPDLOG_INFO("V63 channel exclusion: skip game_appchannel for V63 family game, "
                    "ChannelChannel={}, gameId={}",
                    channel, gameId);
        return std::nullopt;
    }
    choice.appChannel = games.getGameAppChannel(gameId);
    if (choice.appChannel.empty()) {
        SPDLOG_INFO("game_appchannel is empty for gameId: {}, skip writing", gameId);
        return std::nullopt;
    }
    SPDLOG_INFO("Using game_appchannel: {} for gameId: {}", choice.appChannel, gameId);
    choice.source = SubChannelSource::AppChannel;
    return choice;
}

// The text an entry receives from the chosen source.
QString subChannelOf(const SubChannelChoice &choice)
{
    switch (choice.source) {
    case SubChannelSource::LaunchChannel:
        SPDLOG_INFO("Using delayed launch sub-channel: {}", choice.launchChannel.toStdString());
        return choice.launchChannel;
    case SubChannelSource::AppChannel:
        SPDLOG_INFO("Using game_appchannel sub-channel: {}", choice.appChannel);
        return QString::fromStdString(choice.appChannel);
    case SubChannelSource::ClientChannel:
        break;
    }
    const std::string &channel = choice.clientChannel;
    SPDLOG_INFO("Using default channel: {}", channel);
    const auto colon = channel.find(':');
    if (colon == std::string::npos) {
        SPDLOG_INFO("No sub-channel delimiter found in channel: {}, subChannel will be empty",
                    channel);
        return {};
    }
    return QString::fromStdString(channel.substr(colon + 1));
}

bool isStagedEngineOn(RepositoryModel &repo)
{
    const auto t559 = ModelProvider::getModel<T559Model>();
    return t559 && t559->IsGrey(repo.pkgIndex(kStagedEngineGameId).toStdString(), false);
}

enum class WriteOutcome { Written, NextEntry, StopList };

// Replaces `target` with the sub-channel and a line end.
WriteOutcome writeSubChannelFile(const QString &target, const QString &subChannel)
{
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        SPDLOG_INFO("file remove fail {}", target.toStdString());
        return WriteOutcome::StopList;
    }
    const QString folder = QFileInfo(target).absolutePath();
    SPDLOG_INFO("absoluteDir Path={}", folder.toStdString());
    if (QFileInfo(folder).isDir()) {
        SPDLOG_INFO("absoluteDir Path exist");
    } else {
        const bool created = QDir().mkpath(folder);
        SPDLOG_INFO("absolutePath create result={}", created);
        if (!created)
            return WriteOutcome::NextEntry;
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        SPDLOG_INFO("writeFilePath {} open fail", target.toStdString());
        return WriteOutcome::StopList;
    }
    file.write(subChannel.toLocal8Bit() + '\n');
    file.flush();
    file.close();
    SPDLOG_INFO("write_local_file finish, subChannel: {}, path: {}", subChannel.toStdString(),
                target.toStdString());
    return WriteOutcome::Written;
}

} // namespace

void GameRegularModel::writeLocalFile(int gameId)
{
    SPDLOG_INFO("writeLocalFile called for gameId: {}", gameId);
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repo || !games)
        return;
    const std::optional<SubChannelChoice> choice = chooseSubChannel(gameId, *repo, *games);
    if (!choice)
        return;

    const QString install = repo->installPath(gameId);
    const std::vector<InstallLocalFileEntry> entries
        = games->getInstallScript(gameId).write_local_file;
    if (entries.empty())
        SPDLOG_INFO("writeLocalFile size is 0");
    for (const InstallLocalFileEntry &entry : entries) {
        if (entry.type != 1)
            continue;
        const QString subChannel = subChannelOf(*choice);
        if (subChannel.isEmpty())
            continue;
        SPDLOG_INFO("write_local_file path={}", entry.path);

        QString relative = QString::fromStdString(entry.path);
        // The staged engine of the T559 title reads its files from the "h" folder. Only the
        // entry's own path changes, so the target stays inside the install folder.
        if (gameId == kStagedEngineGameId && isStagedEngineOn(*repo)) {
            const int at = relative.lastIndexOf(QLatin1String("Win64r"));
            if (at >= 0)
                relative.insert(at + 6, QLatin1Char('h'));
        }
        QString reason;
        const QString target = InstallPaths::confinedJoin(install, relative, &reason);
        if (target.isEmpty()) {
            SPDLOG_ERROR("write_local_file path {} refused for gameId {}: {}", entry.path, gameId,
                         reason.toStdString());
            continue;
        }
        if (writeSubChannelFile(target, subChannel) == WriteOutcome::StopList)
            return;
    }
}

void GameRegularModel::writeR418StartParam(int gameId)
{
    SPDLOG_INFO("[sw] will write r418 param to file");
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repo || !games)
        return;
    const QString target
        = InstallPaths::confinedJoin(repo->installPath(gameId), QLatin1String(kR418StartParamFile));
    if (target.isEmpty()) {
        SPDLOG_ERROR("[sw] empty install path, gameId={}", gameId);
        return;
    }
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        SPDLOG_INFO("[sw] file remove fail {}", target.toStdString());
        return;
    }
    const QString folder = QFileInfo(target).absolutePath();
    SPDLOG_INFO("[sw] absoluteDir Path={}", folder.toStdString());
    if (!QFileInfo(folder).isDir()) {
        const bool created = QDir().mkpath(folder);
        SPDLOG_INFO("[sw] absolutePath create result={}", created);
        if (!created)
            return;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SPDLOG_INFO("[sw] writeFilePath {} open fail", target.toStdString());
        return;
    }
    const std::string current = repo->pkgIndex(gameId).toStdString();
    for (const MultiPkgInfo &package : games->getMultiPkgInfo(gameId)) {
        if (package.pkg_index != current)
            continue;
        file.write(QByteArray::fromStdString(package.content_index));
        file.flush();
        SPDLOG_INFO("[sw] write r418 content index {} ok", package.content_index);
        return;
    }
    SPDLOG_ERROR("[sw] not found pkg matched, something may be wrong");
}

void GameRegularModel::writeY38MarkerFileIfNeeded(int gameId)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repo || !games || !games->isGroup132Game(gameId))
        return;
    const QString install = repo->installPath(gameId);
    if (install.isEmpty()) {
        SPDLOG_WARN("[y38-marker] empty install path, gameId={}", gameId);
        return;
    }
    QByteArray ciphertext;
    try {
        AesEncode::loadSsl();
        AesEncode::buildKey(kMarkerKeyGameId, false);
        // The encoder hands its ciphertext out in Base64; the marker holds the bytes.
        ciphertext = QByteArray::fromBase64(QByteArray::fromStdString(
            AesEncode::encrypt(getY38MarkerPlaintext(gameId).toStdString())));
    } catch (const std::exception &error) {
        SPDLOG_ERROR("[y38-marker] encrypt failed, gameId={}, err={}", gameId, error.what());
        return;
    }

    for (const char *relativeName : kY38MarkerFiles) {
        const QString relative = QLatin1String(relativeName);
        const QString target = InstallPaths::confinedJoin(QDir(install).absolutePath(), relative);
        if (QFileInfo::exists(target)) {
            SPDLOG_INFO("[y38-marker] file exists, skip: {}", target.toStdString());
            continue;
        }
        const QString folder = QFileInfo(target).absolutePath();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
            SPDLOG_ERROR("[y38-marker] mkpath failed: {}", folder.toStdString());
            continue;
        }
        const qint64 totalSize = markerSize(relative);
        if (ciphertext.size() + kMarkerTrailerSize > totalSize) {
            SPDLOG_ERROR("[y38-marker] cipher too large, skip: {}, encSize={}, totalSize={}",
                         target.toStdString(), ciphertext.size(), totalSize);
            continue;
        }
        const QByteArray block = markerBlock(ciphertext, totalSize);
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            SPDLOG_ERROR("[y38-marker] open failed: {}, err={}", target.toStdString(),
                         file.errorString().toStdString());
            continue;
        }
        const qint64 written = file.write(block);
        if (written < block.size())
            SPDLOG_ERROR("[y38-marker] write failed: {}, written={}, expected={}, err={}",
                         target.toStdString(), written, block.size(),
                         file.errorString().toStdString());
        else
            SPDLOG_INFO("[y38-marker] wrote: {}, totalSize={}, encSize={}", target.toStdString(),
                        totalSize, ciphertext.size());
        file.close();
    }
}

QString GameRegularModel::getY38MarkerPlaintext(int gameId)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!session || !repo || !session->isLogin())
        return QStringLiteral("zorvagames");
    const QString sdkuid = repo->sdkuid();
    const QString name = QString::fromStdString(session->getAccountName());
    if (sdkuid.isEmpty() || name.isEmpty())
        SPDLOG_WARN("[y38-marker] logged but field empty, gameId={}, sdkuidEmpty={}, "
                    "accountnameEmpty={}",
                    gameId, sdkuid.isEmpty(), name.isEmpty());
    return QStringLiteral("sdkuid:") + sdkuid + QStringLiteral(";accountname:") + name;
}

void GameRegularModel::copyLocalIpcSettingIfNeeded(int gameId)
{
    try {
        const auto repo = ModelProvider::getModel<RepositoryModel>();
        const auto games = ModelProvider::getModel<MyGamesModel>();
        if (!repo || !games)
            return;
        const QString install = repo->installPath(gameId);
        if (install.isEmpty())
            return;
        const QString settingPath = QString::fromStdString(games->getLocalIpcSettingPath(gameId));
        QString targetFolder = install;
        if (!settingPath.isEmpty()) {
            QString reason;
            targetFolder = InstallPaths::confinedJoin(install, settingPath, &reason);
            if (targetFolder.isEmpty()) {
                SPDLOG_ERROR("copyLocalIpcSettingIfNeeded: local_ipc_setting_path {} refused for "
                             "gameId {}: {}",
                             settingPath.toStdString(), gameId, reason.toStdString());
                return;
            }
        }
        const QString source = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("localIpcSetting.json"));
        if (!QFileInfo::exists(source))
            return;
        const QString target = QDir(targetFolder).filePath(QStringLiteral("localIpcSetting.json"));
        if (QFileInfo::exists(target)) {
            SPDLOG_INFO("copyLocalIpcSettingIfNeeded: target file {} already exists, skipping copy",
                        target.toStdString());
            return;
        }
        if (!QDir().mkpath(targetFolder)) {
            SPDLOG_ERROR("copyLocalIpcSettingIfNeeded: failed to create target directory {}",
                         targetFolder.toStdString());
            return;
        }
        if (QFile::copy(source, target))
            SPDLOG_INFO(
                "copyLocalIpcSettingIfNeeded: successfully copied localIpcSetting.json from "
                "{} to {}",
                source.toStdString(), target.toStdString());
        else
            SPDLOG_ERROR("copyLocalIpcSettingIfNeeded: failed to copy localIpcSetting.json from {} "
                         "to {}",
                         source.toStdString(), target.toStdString());
    } catch (const std::exception &error) {
        SPDLOG_ERROR("copyLocalIpcSettingIfNeeded: exception occurred for gameId {}: {}", gameId,
                     error.what());
    } catch (...) {
        SPDLOG_ERROR("copyLocalIpcSettingIfNeeded: unknown exception occurred for gameId {}",
                     gameId);
    }
}
