// The deployment's hosts per service role, as the "environments" object of the platform's data
// file gives them; read by the client's environment and by its companion programs.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <string>

// The hosts of one service role in both environments.
struct EnvironmentHosts
{
    std::string live;
    std::string qa;
};

// The deployment's hosts, per role (a host may carry ":port"), and the T559 launcher files.
struct EnvironmentTable
{
    EnvironmentHosts webApi;
    EnvironmentHosts webPages;
    EnvironmentHosts websocket;
    EnvironmentHosts feedback;
    EnvironmentHosts analytics;
    EnvironmentHosts analyticsAppKey;
    EnvironmentHosts analyticsProject;
    EnvironmentHosts passport;
    EnvironmentHosts accountSecurity;
    EnvironmentHosts fileUpload;
    EnvironmentHosts kidsProtection;
    EnvironmentHosts passwordRecovery;
    EnvironmentHosts driftwingHistory;
    EnvironmentHosts publicWebSite;
    EnvironmentHosts partnerShop;
    // The K204 title's update host (live) and internal host (qa).
    EnvironmentHosts k204Update;
    EnvironmentHosts r418Update;
    EnvironmentHosts p731Update;
    EnvironmentHosts t559Update;
    // The account SDK's agreement service, which serves the titles' electronic agreements.
    EnvironmentHosts gameAgreement;
    // The T8 title's web site, whose guide and news pages its page shows; the web-page hosts
    // when the data file has no such role (a copy made before it existed).
    EnvironmentHosts tarnfellSite;
    std::string t559LauncherInfoFile;
    std::string t559LauncherConfigFile;

    // The "environments" object of the data file. Every role needs a non-empty "live" and
    // "qa" text and both launcher file names (a missing "tarnfellSite" is the web-page hosts);
    // otherwise nothing, and `error` names the fault.
    static std::optional<EnvironmentTable> fromDataFile(const QJsonObject &dataFile,
                                                        QString *error);
};
