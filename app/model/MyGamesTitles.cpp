// The title files that the game library keeps or refreshes: the Driftwing server list and the
// Hollin title's server list; the launch preparation.
#include "MyGamesModel.h"

#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "VarskModel.h"
#include "WeakSelf.h"
#include "http.h"

#include <spdlog/spdlog.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kHollinGameId = 45;

struct IniSection
{
    QString name;
    std::vector<std::pair<QString, QString>> entries; // in file order
};

// An INI text as its sections in file order; keys before the first section are dropped, as are
// blank lines, ";" and "#" comments and lines without "=".
std::vector<IniSection> readIni(const QString &text)
{
    std::vector<IniSection> sections;
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("\r?\n|\r")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || sections.empty())
            continue;
        sections.back().entries.emplace_back(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return sections;
}

QString valueOf(const IniSection &section, const QString &key)
{
    for (const auto &[name, value] : section.entries) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool isDecimal(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    return decimal.match(text).hasMatch();
}

// The two server-list addresses of the Hollin title's "update.ini".
std::pair<std::string, std::string> hollinAddresses(const QString &installFolder)
{
    QFile file(QDir(installFolder).filePath(QStringLiteral("update.ini")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const IniSection &section : readIni(QString::fromUtf8(file.readAll()))) {
        if (section.name.compare(QLatin1String("Setting"), Qt::CaseInsensitive) == 0)
            return {valueOf(section, QStringLiteral("ServerList")).toStdString(),
                    valueOf(section, QStringLiteral("ServerList2")).toStdString()};
    }
    return {};
}

// Downloads the list and puts it in place as "server.ini", the previous one kept as
// "server_backup.ini". On any failure the folder keeps its "server.ini".
bool refreshServerList(const QString &folder, const std::string &address)
{
    if (address.empty())
        return false;
    std::string body;
    HTTP http;
    if (!http.get(address, {}, body) || http.getResponseCode() < 200 || http.getResponseCode() > 299
        || body.empty()) {
        SPDLOG_WARN("downloadHollinFile: {} answered {} (transport {})", address,
                    http.getResponseCode(), http.getErrorCode());
        return false;
    }
    const QDir dir(folder);
    const QString current = dir.filePath(QStringLiteral("server.ini"));
    const QString backup = dir.filePath(QStringLiteral("server_backup.ini"));
    const QString fresh = dir.filePath(QStringLiteral("server.ini.download"));

    QSaveFile download(fresh);
    if (!download.open(QIODevice::WriteOnly) || download.write(body.data(), qint64(body.size())) != qint64(body.size())
        || !download.commit()) {
        SPDLOG_WARN("downloadHollinFile: cannot write {}", fresh.toStdString());
        return false;
    }
    const bool hadCurrent = QFile::exists(current);
    if (hadCurrent) {
        QFile::remove(backup);
        if (!QFile::rename(current, backup)) {
            SPDLOG_WARN("downloadHollinFile: cannot keep the previous list as {}", backup.toStdString());
            QFile::remove(fresh);
            return false;
        }
    }
    if (!QFile::rename(fresh, current)) {
        SPDLOG_WARN("downloadHollinFile: cannot put the list in place, restoring the previous one");
        if (hadCurrent)
            QFile::rename(backup, current);
        QFile::remove(fresh);
        return false;
    }
    return true;
}

} // namespace

bool MyGamesModel::parseDriftwingServerInfo(const QString &text, DriftwingServerInfo &info)
{
    info = DriftwingServerInfo();
    static const QRegularExpression serverSection(QStringLiteral("^Server[0-9]+$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QStringList known = {QStringLiteral("zone_id"), QStringLiteral("zone_name"),
                                      QStringLiteral("server_id"), QStringLiteral("server_name"),
                                      QStringLiteral("state")};
    for (const IniSection &section : readIni(text)) {
        if (section.name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
            info.defaultLine = valueOf(section, QStringLiteral("line"));
            continue;
        }
        if (!serverSection.match(section.name).hasMatch())
            continue;
        DriftwingServer server;
        server.zone_id = valueOf(section, QStringLiteral("zone_id"));
        server.zone_name = valueOf(section, QStringLiteral("zone_name"));
        server.server_id = valueOf(section, QStringLiteral("server_id"));
        server.server_name = valueOf(section, QStringLiteral("server_name"));
        server.state = valueOf(section, QStringLiteral("state"));
        if (!isDecimal(server.zone_id) || !isDecimal(server.server_id)) {
            SPDLOG_WARN("Driftwing server list: section {} skipped, no numeric zone or server id",
                        section.name.toStdString());
            continue;
        }
        for (const auto &entry : section.entries) {
            if (!known.contains(entry.first, Qt::CaseInsensitive))
                server.addresses.push_back(entry);
        }
        info.servers.push_back(std::move(server));
    }
    return !info.servers.empty();
}

void MyGamesModel::downloadHollinFile(int gameId, std::function<void()> onReady)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const QString folder = repo ? repo->installPath(kHollinGameId) : QString();
    const auto addresses = hollinAddresses(folder);
    Runner::runInThreadPool([weak = weakSelf(this), gameId, folder, addresses, onReady] {
        const bool ready = !folder.isEmpty()
                           && (refreshServerList(folder, addresses.first)
                               || refreshServerList(folder, addresses.second));
        Runner::runInMainThread([weak, gameId, ready, onReady] {
            const auto self = weak.lock();
            if (!self)
                return;
            if (ready) {
                if (onReady)
                    onReady();
                else
                    emit self->sigStartGame(gameId, false);
                return;
            }
            SPDLOG_ERROR("downloadHollinFile: error on download serverlist, about to exit start-game process.");
            if (const auto state = ModelProvider::getModel<GameStateModel>())
                emit state->sigResetGameStatus(gameId);
        });
    });
}

void MyGamesModel::preparationStartY38(int gameId)
{
    if (const auto regular = ModelProvider::getModel<GameRegularModel>())
        regular->writeY38MarkerFileIfNeeded(gameId);
}

void MyGamesModel::preparationOther(int gameId)
{
    const auto varsk = ModelProvider::getModel<VarskModel>();
    if (getAppTypeValue(gameId) == 0 || !varsk || !varsk->hasLogin()) {
        emit sigStartGame(gameId, false);
        return;
    }
    // Answers for other games pass by; this game's first answer ends the wait.
    const auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(varsk.get(), &VarskModel::sigProactivelyGetTicketsCallback, this,
                       [this, gameId, waiting](int answered, const QByteArray &ticket) {
                           if (answered != gameId)
                               return;
                           disconnect(*waiting);
                           if (ticket == "error") {
                               if (const auto states = ModelProvider::getModel<GameStateModel>())
                                   emit states->sigResetGameStatus(gameId);
                               return;
                           }
                           setStartTicket(gameId, ticket.toStdString());
                           emit sigStartGame(gameId, false);
                       });
    emit varsk->sigProactivelyGetTickets(gameId);
}
