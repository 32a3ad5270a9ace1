// The service settings of the platform: the extra trusted CA file, the HTTP-DNS server lists and
// update hosts, and the values shared with the platform's services (tokens, cipher offset, AES IV
// and key filler).
//
// A value comes from the shared settings store
// ($XDG_CONFIG_HOME/ZorvaGames/ZorvaGamesInstaller.ini, opened by name, so every program of the
// platform sees the same values) when the store holds the key; otherwise from the "settings" object
// of the platform's data file, which carries the shipped defaults. The data file is the user's copy
// $XDG_CONFIG_HOME/ZorvaGames/environments.json when it exists, else the shipped one: beside the
// program (the build tree puts a copy there), else in ../share/zorvagames/ from the program's
// folder (an installed tree). It is read at its first use, and again after reloadDataFile. In
// texts of the data file, "${XDG_DATA_HOME}" stands for the user's data folder. Values are
// secrets: never log them.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ServiceSettings {

// The value of `key`, or an invalid QVariant when neither the store nor the data file has it.
QVariant value(const QString &key);
// The value as text; empty when absent.
QString text(const QString &key);
// The value as a list of texts (a JSON array, or a list or single text in the store).
QStringList list(const QString &key);

// Stores `value` under `key` in the settings store (tests point the programs at a server this way).
void setValue(const QString &key, const QVariant &value);

// The data file in use and its parsed content (an empty object, after one error line, when it
// is missing or not a JSON object).
QString dataFilePath();
const QJsonObject &dataFile();
// The next use reads the data file again (a process whose settings folder changes, as the cases
// of a test binary do). Contents read before stay valid.
void reloadDataFile();

} // namespace ServiceSettings
