// The core's text tables: the one translator of the process, its set-up at init and the update
// from the translation service.
#include "tolv_imp.h"

#include "init_parameters.h"
#include "qlog.h"
#include "request_builders.h"
#include "system_util.h"
#include "text_convert.h"
#include "text_tables.h"
#include "tolv_config.h"
#include "tolv_request.h"
#include "tolv_text_translator.h"

#include <QFile>

#include <memory>

namespace {
constexpr char kTolvImpTextSource[] = "impl\\tolv_imp";

std::string LocalTextFilePath()
{
    return WStringToUtf8(GetDataPath()) + GetInitParameters().game_id + "-lang.lang";
}
} // namespace

// Windows keep the translator they were given, also across a release and the next init: it is
// made once, and each set-up refills it.
TolvTextTranslator &CTolvImp::Translator()
{
    if (!m_translator) {
        m_translator = std::make_unique<TolvTextTranslator>();
        m_translator->SetLanguage(u"ZH-CN");
        LoadBuiltInTextTable(*m_translator);
    }
    return *m_translator;
}

Tolv_DuiLib::ITextTranslator *CTolvImp::GetTranslator()
{
    return &Translator();
}

std::u16string CTolvImp::TranslateText(const std::u16string &id)
{
    return Translator().Translate(id, false);
}

std::string CTolvImp::TranslateTextUtf8(const std::string &key)
{
    return WStringToUtf8(TranslateText(Utf8ToWString(key)));
}

std::string CTolvImp::GetDefaultI18nData()
{
    return std::string(BuiltInTranslationDocument());
}

void CTolvImp::SetUpLanguage(const std::u16string &code)
{
    const std::string path = LocalTextFilePath();
    QFile file(QString::fromStdString(path));
    const std::string local = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString()
                                                             : std::string();
    std::optional<std::string> table = LoadTextTables(Translator(), code, local);
    PostToNetThread([this, path, table = table.value_or(std::string())] {
        UpdateTextsFromServer(path, table);
    });
}

void CTolvImp::UpdateTextsFromServer(const std::string &path, const std::string &localTable)
{
    const LanguageI18nResponse reply = RequestConfig();
    if (reply.code != 0 || reply.url.empty()) {
        qbase::LogPrintHooked(6, kTolvImpTextSource, __LINE__, "i18n get server url failed");
        return;
    }
    if (IsSameTextTable(localTable, reply.hash)) {
        qbase::LogPrintHooked(14, kTolvImpTextSource, __LINE__,
                              "i18n file hash is equal, no need update, hash: %s",
                              TextTableHash(localTable).c_str());
        return;
    }
    if (!IsMakerDownloadUrl(reply.url, TolvConfig::Value("tolv/i18nDomain"))) {
        qbase::LogPrintHooked(6, kTolvImpTextSource, __LINE__,
                              "i18n file download failed, download url[%s] host is no orlimar",
                              reply.url.c_str());
        return;
    }
    std::string body;
    if (!HttpGetWithRetry(reply.url, body) || body.empty()) {
        qbase::LogPrintHooked(6, kTolvImpTextSource, __LINE__, "i18n file download failed");
        return;
    }
    const std::string encoded = EncodeLocalTextFile(body);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(encoded.data(), qint64(encoded.size())) != qint64(encoded.size()))
        qbase::LogPrintHooked(6, kTolvImpTextSource, __LINE__, "i18n file save to local failed");
    file.close();
    std::shared_ptr<Tolv::ITextFeeder> feeder = CreateTextFeeder();
    if (!feeder->Load(body.data(), body.size())) {
        qbase::LogPrintHooked(6, kTolvImpTextSource, __LINE__, "i18n update from server failed");
        return;
    }
    PostToUiThread([this, feeder] {
        if (!feeder->FeedTo(&Translator()))
            qbase::LogPrintHooked(6, kTolvImpTextSource, __LINE__, "i18n replace update failed");
    });
}
