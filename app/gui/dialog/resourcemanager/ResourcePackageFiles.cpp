#include "ResourcePackageFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>

namespace {

// The four lists, in the order the file has them.
const struct
{
    const char *name;
    std::unordered_set<std::string> PatchConfLists::*set;
} kLists[] = {{"pkg_name_list", &PatchConfLists::pkg_name_list},
              {"deleting_list", &PatchConfLists::deleting_list},
              {"downloading_list", &PatchConfLists::downloading_list},
              {"waiting_list", &PatchConfLists::waiting_list}};

QString patchConfPath(const QString &gameRoot)
{
    return QDir(gameRoot).absoluteFilePath(QStringLiteral("LocalData/patch_conf.json"));
}

QString sizesPath(const QString &gameRoot)
{
    return QDir(gameRoot).absoluteFilePath(QStringLiteral("LocalData/Patch/fenbao_sizes.tag"));
}

std::int64_t decimalOrZero(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

std::unordered_map<std::string, std::int64_t> readPackageSizes(const QString &gameRoot)
{
    std::unordered_map<std::string, std::int64_t> sizes;
    QFile file(sizesPath(gameRoot));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SPDLOG_WARN("[resource-mgr] fenbao_sizes.tag open failed, path={}",
                    file.fileName().toStdString());
        return sizes;
    }
    const QByteArray content = file.readAll();
    const QJsonDocument document = QJsonDocument::fromJson(content);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key().trimmed();
            if (key.isEmpty())
                continue;
            const QJsonValue value = it.value();
            std::int64_t size = 0;
            if (value.isDouble())
                size = std::int64_t(std::trunc(value.toDouble()));
            else if (value.isString())
                size = decimalOrZero(value.toString());
            sizes[key.toStdString()] = size;
        }
        return sizes;
    }
    const QStringList lines = QString::fromUtf8(content).split(
        QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QChar separator = line.contains(QLatin1Char('='))   ? QLatin1Char('=')
                                : line.contains(QLatin1Char(':')) ? QLatin1Char(':')
                                                                  : QLatin1Char(' ');
        const QStringList pieces = line.split(separator, Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            continue;
        const QString key = pieces.at(0).trimmed();
        if (key.isEmpty())
            continue;
        sizes[key.toStdString()] = decimalOrZero(pieces.at(1));
    }
    return sizes;
}

PatchConfLists readPatchState(const QString &gameRoot)
{
    PatchConfLists lists;
    QFile file(patchConfPath(gameRoot));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SPDLOG_WARN("[resource-mgr] patch_conf open failed, path={}",
                    file.fileName().toStdString());
        return lists;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        SPDLOG_WARN("[resource-mgr] patch_conf invalid json object");
        return lists;
    }
    const QJsonObject object = document.object();
    for (const auto &list : kLists) {
        const QJsonValue member = object.value(QLatin1String(list.name));
        if (!member.isArray())
            continue;
        for (const QJsonValue element : member.toArray()) {
            const QString key = element.toString().trimmed();
            if (!key.isEmpty())
                (lists.*list.set).insert(key.toStdString());
        }
    }
    return lists;
}

bool writePatchState(const QString &gameRoot, const PatchConfLists &lists)
{
    const QString path = patchConfPath(gameRoot);
    QJsonObject object;
    {
        QFile current(path);
        if (current.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QJsonDocument document = QJsonDocument::fromJson(current.readAll());
            if (document.isObject())
                object = document.object();
        }
    }
    for (const auto &list : kLists) {
        const std::unordered_set<std::string> &set = lists.*list.set;
        std::vector<std::string> keys(set.begin(), set.end());
        std::sort(keys.begin(), keys.end());
        QJsonArray array;
        for (const std::string &key : keys)
            array.append(QString::fromStdString(key));
        object.insert(QLatin1String(list.name), array);
    }
    // The patcher works from this file: it is replaced only once the new one is complete (a
    // short write, as on a full disk, discards the new file).
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size()
        || !file.flush() || !file.commit()) {
        SPDLOG_ERROR("[resource-mgr] patch_conf write failed, path={}: {}", path.toStdString(),
                     file.errorString().toStdString());
        return false;
    }
    return true;
}
