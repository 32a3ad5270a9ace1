/*
 * Decides whether an installed title may start or must update first, by holding files in its
 * install folder against text the server published. The two patch checks share one comparison: the
 * published text and the local file's bytes are both hashed, so a single differing byte, a line
 * end included, counts as a mismatch. A P731 patch match does not start the game yet; it asks for
 * the engine check, which gives the final answer. Nothing is kept between calls.
 */
#include "TitleVersionChecks.h"

#include "ReplyParsing.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace fsm {
namespace {

QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The digest of a file's bytes; that of the empty text when it cannot be opened.
QString fileDigest(const QString &path)
{
    QFile file(path);
    return digestOf(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

QString under(const QString &folder, const QString &relative)
{
    return folder + QLatin1Char('/') + relative;
}

bool digestsAgree(const QString &folder, const QString &relative, const QString &published)
{
    return digestOf(published.toUtf8()) == fileDigest(under(folder, relative));
}

} // namespace

TitleVerdict r418PatchVerdict(const QString &folder, QString patchFile, bool updateOnce,
                              const QString &published)
{
    if (patchFile.isEmpty())
        patchFile = QStringLiteral("LocalData/Patch/w61904_patchmd5_windows_normal.txt");
    // Either a missing list or an unset flag settles on Update before the published text is looked
    // at.
    if (!QFile::exists(under(folder, patchFile)) || !updateOnce)
        return TitleVerdict::Update;
    return digestsAgree(folder, patchFile, published) ? TitleVerdict::Start : TitleVerdict::Update;
}

TitleVerdict p731PatchVerdict(const QString &folder, bool updateOnce, const QString &published)
{
    const QString patchFile = QStringLiteral("LocalData/Patch/patchmd5_win_high.txt");
    if (!QFile::exists(under(folder, patchFile)) || !updateOnce)
        return TitleVerdict::UpdateDirect;
    return digestsAgree(folder, patchFile, published) ? TitleVerdict::CheckEngine
                                                      : TitleVerdict::Update;
}

TitleVerdict p731EngineVerdict(const QString &folder, bool updateOnce, const QString &published)
{
    const QString dumpConfig = under(folder, QStringLiteral("Engine/Binaries/Win64/dump.config"));
    // All three files must exist, though only dump.config is read further down.
    for (const QString &required :
         {dumpConfig,
          under(folder, QStringLiteral("p731_pc_public_pathrun_pc_game_md5_engine_formal.txt")),
          under(folder, QStringLiteral("p731_pc_public_pathrun_pc_game_md5_resources_formal.txt"))}) {
        if (!QFile::exists(required))
            return TitleVerdict::Update;
    }
    if (!updateOnce)
        return TitleVerdict::Update;
    QFile file(dumpConfig);
    if (!file.open(QIODevice::ReadOnly))
        return TitleVerdict::Update;
    const QString content = QString::fromUtf8(file.readAll());
    // Update stays the answer unless each parsing step below succeeds, so an empty file, fewer
    // than three lines or a reply without engine_version all end there.
    bool needUpdate = true;
    // Only CRLF separates lines here; text with bare LF stays one line and leads to Update.
    const QStringList lines = content.split(QStringLiteral("\r\n"));
    if (!content.isEmpty() && lines.size() >= 3) {
        const QStringList parts = lines.at(2).split(QLatin1Char('.'));
        if (parts.size() >= 3) {
            // The engine number is the second dotted part of the third line: "1.25.0" gives 25, so
            // a published 30 means Update and a published 25 means Start.
            const int local = parts.at(1).toInt();
            const QJsonDocument answer = replyparsing::parseDocument(published.toUtf8());
            if (answer.isObject() && answer.object().contains(QStringLiteral("engine_version")))
                needUpdate = local < answer.object().value(QStringLiteral("engine_version")).toInt();
        }
    }
    return needUpdate ? TitleVerdict::Update : TitleVerdict::Start;
}

} // namespace fsm
