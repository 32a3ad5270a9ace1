// A launcher's world in a sandbox: an install folder recorded as the installer's
// InstallLocation, stand-ins (posthook copies) placed in it under the programs' names, and runs
// of the real launcher program.
#pragma once

#include "Sandbox.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class LauncherFixture : public SandboxTest
{
protected:
    void SetUp() override;

    // "<sandbox>/install/", recorded as the installation's folder.
    QString installFolder() const;
    void recordInstallLocation(const QString &folder) const;
    // A posthook copy at `relative` under the install folder with the script's steps.
    QString placeStandIn(const QString &relative, const QStringList &steps) const;
    // The stand-in's record lines; waits for at least `count` of them.
    QList<QJsonObject> records(const QString &relative, int count = 1) const;
    // Whether the stand-in recorded anything yet, without waiting.
    bool recorded(const QString &relative) const;
    // The argv of a record without argv[0].
    static QStringList arguments(const QJsonObject &record);

    // Runs the real launcher with `arguments` and PATH led by `binFolder` when given; its exit
    // status (255 for -1), or -100 when it did not end.
    int runLauncher(const QStringList &arguments, const QString &binFolder = {}) const;
    // launcher::run in this process over a process list that holds only `processes` (real
    // processes, by pid): the machine's own list may hold clients of other sessions of this user.
    int runLauncherHere(const QStringList &arguments, const QList<qint64> &processes = {}) const;
    // The launcher's log as the last run left it.
    QByteArray launcherLog() const;

    // The upgrade values of the client's settings store; empty when absent.
    static QString upgradeValue(const QString &name);
    static void setUpgradeValue(const QString &name, const QString &value);
};
