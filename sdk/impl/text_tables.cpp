/*
 * Puts a table's texts into a translator and judges a newer table offered by the service.
 * LoadTextTables empties the translator, then tries the local file's bytes; a wrong version byte,
 * a failed Base64 decode or a refused feed sends it on to LoadBuiltInTextTable. Both routes end in
 * Feed, which passes the JSON through a temporary feeder. The address and hash checks use only
 * their arguments and never touch a translator.
 */
#include "text_tables.h"

#include "encoding.h"
#include "qlog.h"
#include "symmetric_encrypt.h"
#include "tolv_text_translator.h"

#include <QString>
#include <QUrl>

namespace {
constexpr char kTextTablesSource[] = "impl\\tolv_imp";

bool Feed(TolvTextTranslator &translator, const std::string &table)
{
    const std::unique_ptr<Tolv::ITextFeeder> feeder = CreateTextFeeder();
    return feeder->Load(table.data(), table.size()) && feeder->FeedTo(&translator);
}
} // namespace

std::string EncodeLocalTextFile(const std::string &table)
{
    std::string encoded;
    qbase::Base64Encode(table, encoded);
    // The version is a char, so one raw byte of value 5 goes in front, not the digit "5";
    // LoadTextTables compares that byte and strips it with substr(1).
    return kLocalTextFileVersion + encoded;
}

std::optional<std::string> LoadTextTables(TolvTextTranslator &translator, const std::u16string &code,
                                          const std::string &localFile)
{
    translator.Clear();
    translator.SetLanguage(code);
    if (localFile.empty())
        qbase::LogPrintHooked(14, kTextTablesSource, __LINE__,
                              "current sdk i18n version: %d, local i18n file no exist",
                              kLocalTextFileVersion);
    else
        qbase::LogPrintHooked(14, kTextTablesSource, __LINE__,
                              "current sdk i18n version: %d, local i18n file version: %d",
                              kLocalTextFileVersion, int(static_cast<unsigned char>(localFile[0])));
    // The empty test must come before the read of the version byte; a file of another version goes
    // to the built-in table without the failure line.
    if (!localFile.empty() && localFile[0] == kLocalTextFileVersion) {
        std::string table;
        if (qbase::Base64Decode(localFile.substr(1), table) && Feed(translator, table))
            return table;
        qbase::LogPrintHooked(6, kTextTablesSource, __LINE__, "i18n local file init failed");
    }
    LoadBuiltInTextTable(translator);
    return std::nullopt;
}

bool LoadBuiltInTextTable(TolvTextTranslator &translator)
{
    const std::string_view builtIn = BuiltInTranslationDocument();
    if (!builtIn.empty() && Feed(translator, std::string(builtIn)))
        return true;
    qbase::LogPrintHooked(6, kTextTablesSource, __LINE__, "i18n default init failed");
    return false;
}

bool IsMakerDownloadUrl(const std::string &url, const std::string &domain)
{
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || domain.empty())
        return false;
    const QString host = parsed.host(QUrl::FullyDecoded).toLower();
    // The leading dot forces a match on whole labels: for the domain "b.c", "a.b.c" passes but
    // "xb.c" does not. The size test below also refuses a host that is nothing but the suffix.
    const QString suffix = QLatin1Char('.') + QString::fromStdString(domain).toLower();
    return host.size() > suffix.size() && host.endsWith(suffix);
}

std::string TextTableHash(const std::string &table)
{
    std::string digest;
    qbase::MD5Digest(table.data(), table.size(), digest);
    return qbase::BinaryToHexString(digest);
}

bool IsSameTextTable(const std::string &table, const std::string &serviceHash)
{
    return QString::fromStdString(TextTableHash(table))
               .compare(QString::fromStdString(serviceHash), Qt::CaseInsensitive)
           == 0;
}
