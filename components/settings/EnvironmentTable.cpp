#include "EnvironmentTable.h"

#include <QJsonValue>

std::optional<EnvironmentTable> EnvironmentTable::fromDataFile(const QJsonObject &dataFile,
                                                               QString *error)
{
    const QJsonValue environments = dataFile.value(QStringLiteral("environments"));
    if (!environments.isObject()) {
        *error = QStringLiteral("no \"environments\" object");
        return std::nullopt;
    }
    const QJsonObject roles = environments.toObject();
    const auto text = [&](const QJsonObject &object, const QString &key, const QString &where,
                          std::string &field) {
        const QString value = object.value(key).toString();
        if (value.isEmpty() && error->isEmpty())
            *error = QStringLiteral("\"%1\" has no text \"%2\"").arg(where, key);
        field = value.toStdString();
    };
    EnvironmentTable table;
    const std::pair<const char *, EnvironmentHosts *> hosts[] = {
        {"webApi", &table.webApi},
        {"webPages", &table.webPages},
        {"websocket", &table.websocket},
        {"feedback", &table.feedback},
        {"analytics", &table.analytics},
        {"analyticsAppKey", &table.analyticsAppKey},
        {"analyticsProject", &table.analyticsProject},
        {"passport", &table.passport},
        {"accountSecurity", &table.accountSecurity},
        {"fileUpload", &table.fileUpload},
        {"kidsProtection", &table.kidsProtection},
        {"passwordRecovery", &table.passwordRecovery},
        {"driftwingHistory", &table.driftwingHistory},
        {"publicWebSite", &table.publicWebSite},
        {"partnerShop", &table.partnerShop},
        {"k204Update", &table.k204Update},
        {"r418Update", &table.r418Update},
        {"p731Update", &table.p731Update},
        {"t559Update", &table.t559Update},
        {"gameAgreement", &table.gameAgreement},
    };
    error->clear();
    for (const auto &[name, role] : hosts) {
        const QString roleName = QString::fromLatin1(name);
        const QJsonObject entries = roles.value(roleName).toObject();
        text(entries, QStringLiteral("live"), roleName, role->live);
        text(entries, QStringLiteral("qa"), roleName, role->qa);
    }
    const QJsonObject launcher = roles.value(QStringLiteral("t559LauncherFiles")).toObject();
    text(launcher, QStringLiteral("info"), QStringLiteral("t559LauncherFiles"),
         table.t559LauncherInfoFile);
    text(launcher, QStringLiteral("config"), QStringLiteral("t559LauncherFiles"),
         table.t559LauncherConfigFile);
    if (!error->isEmpty())
        return std::nullopt;
    // Added after copies of the file were made: a copy without it keeps working on the page host.
    const QJsonObject site = roles.value(QStringLiteral("tarnfellSite")).toObject();
    table.tarnfellSite = site.isEmpty() ? table.webPages : EnvironmentHosts{};
    if (!site.isEmpty()) {
        text(site, QStringLiteral("live"), QStringLiteral("tarnfellSite"), table.tarnfellSite.live);
        text(site, QStringLiteral("qa"), QStringLiteral("tarnfellSite"), table.tarnfellSite.qa);
        if (!error->isEmpty())
            return std::nullopt;
    }
    return table;
}
