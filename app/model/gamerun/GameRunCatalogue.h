// Catalogue data of the game runtime that ships with the client (share/gamerun.json, built into
// the client as a resource): the real executables of games started through a launcher, the AVX
// help page and the T559 title's region and mode packages. Read once; any thread.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

// Registers the game runtime's built-in resources (the catalogue and the T559 adapter table).
// Idempotent; any thread.
void initGameRunResources();

class GameRunCatalogue
{
public:
    static const GameRunCatalogue &instance();

    // The game executable relative to the install folder, for a game whose started program is a
    // launcher; empty for a game started directly.
    QString realExePath(int gameId) const;
    bool hasRealExePath(int gameId) const;
    QString avxHelpPage() const;
    // (key, display name) of the T559 title's four region packages, in order.
    const std::vector<std::pair<std::string, std::string>> &t559RegionPackages() const;
    // The display name of the "pvp" or "pve" package.
    std::string t559ModePackageName(const std::string &key) const;

private:
    GameRunCatalogue();

    QHash<int, QString> m_realExePaths;
    QString m_avxHelpPage;
    std::vector<std::pair<std::string, std::string>> m_regionPackages;
    QHash<QString, std::string> m_modePackageNames;
};
