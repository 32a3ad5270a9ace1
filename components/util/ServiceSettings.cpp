#include "ServiceSettings.h"

#include "Locations.h"
#include "ProcFiles.h"
#include "Rereadable.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <spdlog/spdlog.h>

#include <memory>

namespace ServiceSettings {
namespace {

const QString kDataFileName = QStringLiteral("environments.json");

// The shipped data file: beside the program (a build tree), else in ../share/zorvagames/ (an
// installed tree); the first place when neither holds it, so that the error names it.
QString shippedDataFilePath()
{
    const QDir programFolder
        = QFileInfo(platform::procfs::readLink(QStringLiteral("/proc/self/exe"))).dir();
    const QString beside = programFolder.filePath(kDataFileName);
    const QString installed = QDir::cleanPath(
        programFolder.filePath(QStringLiteral("../share/zorvagames/") + kDataFileName));
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

QJsonObject readDataFile()
{
    const QString path = dataFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("settings file {} cannot be read: {}", path.toStdString(),
                     file.errorString().toStdString());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        SPDLOG_ERROR("settings file {} is not a JSON object: {}", path.toStdString(),
                     error.errorString().toStdString());
        return {};
    }
    return document.object();
}

QVariant expand(QVariant value)
{
    if (value.userType() == QMetaType::QString) {
        QString text = value.toString();
        text.replace(QStringLiteral("${XDG_DATA_HOME}"),
                     QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        return text;
    }
    return value;
}

std::unique_ptr<settings::SettingsStore> openStore()
{
    return std::make_unique<settings::SettingsStore>();
}

} // namespace

QString dataFilePath()
{
    const QString userCopy = platform::userConfigRoot() + QLatin1Char('/') + kDataFileName;
    return QFileInfo::exists(userCopy) ? userCopy : shippedDataFilePath();
}

namespace {

Util::Rereadable<QJsonObject> &dataFileContent()
{
    static Util::Rereadable<QJsonObject> content;
    return content;
}

} // namespace

const QJsonObject &dataFile()
{
    return dataFileContent().get([] { return std::make_unique<QJsonObject>(readDataFile()); });
}

void reloadDataFile()
{
    dataFileContent().reread();
}

QVariant value(const QString &key)
{
    const auto store = openStore();
    if (store->contains(key))
        return store->value(key);
    const QJsonValue shipped = dataFile().value(QStringLiteral("settings")).toObject().value(key);
    return shipped.isUndefined() ? QVariant() : expand(shipped.toVariant());
}

void setValue(const QString &key, const QVariant &value)
{
    openStore()->setValue(key, value);
}

QString text(const QString &key)
{
    return value(key).toString();
}

QStringList list(const QString &key)
{
    return value(key).toStringList();
}

} // namespace ServiceSettings
