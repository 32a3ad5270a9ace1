#include "tolv_text_translator.h"

#include "qlog.h"
#include "string_util.h"
#include "text_convert.h"

#include "tolv_language_document.h"

#include <json/json.h>

#include <new>

namespace {

const char kTranslatorSource[] = "util\\tolv_text_translator";
const std::u16string kDefaultLanguage = u"ZH-CN";

struct FeedRow
{
    const char16_t *translatorCode;
    const char16_t *documentKey;
};
const FeedRow kFeedTable[] = {{u"ZH-CN", u"zh-cn"}, {u"ZH-TW", u"zh-tw"}};

std::string utf8(const std::u16string &text)
{
    return WStringToUtf8(text);
}

} // namespace

bool TolvTextTranslator::SetLanguage(const std::u16string &code)
{
    m_language = code;
    return m_texts.count(code) != 0;
}

void TolvTextTranslator::AddText(const std::u16string &code, const std::u16string &id,
                                 const std::u16string &text)
{
    m_texts[code][id] = text;
}

std::u16string TolvTextTranslator::Translate(const std::u16string &id, bool)
{
    std::u16string language = m_language;
    if (m_texts.count(language) == 0) {
        qbase::LogPrint(6, kTranslatorSource, __LINE__, "lang %s not exist", utf8(language).c_str());
        language = kDefaultLanguage;
        if (m_texts.count(language) == 0)
            qbase::LogPrint(6, kTranslatorSource, __LINE__, "default lang %s not exist",
                            utf8(language).c_str());
    }
    const auto &table = m_texts[language];
    const auto found = table.find(id);
    if (found == table.end() || found->second.empty()) {
        qbase::LogPrint(6, kTranslatorSource, __LINE__, "textid=%s not in lang=%s", utf8(id).c_str(),
                        utf8(language).c_str());
        return {};
    }
    std::u16string text = found->second;
    qbase::StringReplaceAll(u"\\n", u"\n", text);
    return text;
}

bool TextFeeder::Load(const char *text, std::size_t length)
{
    Json::Value root;
    if (!text || !ParseJson(std::string(text, length), root))
        return false;
    if (!root.isObject())
        return true;
    for (auto language = root.begin(); language != root.end(); ++language) {
        auto &table = m_documents[Utf8ToWString(language.name())];
        if (!language->isObject())
            continue;
        for (auto entry = language->begin(); entry != language->end(); ++entry) {
            if (entry->isString())
                table[Utf8ToWString(entry.name())] = Utf8ToWString(entry->asString());
        }
    }
    return true;
}

bool TextFeeder::FeedTo(Tolv_DuiLib::ITextTranslator *translator)
{
    if (!translator)
        return false;
    for (const FeedRow &row : kFeedTable) {
        const auto document = m_documents.find(row.documentKey);
        if (document == m_documents.end()) {
            qbase::LogPrint(6, kTranslatorSource, __LINE__, "no existed language %s, %s",
                            utf8(row.translatorCode).c_str(), utf8(row.documentKey).c_str());
            continue;
        }
        for (const auto &[id, text] : document->second)
            translator->AddText(row.translatorCode, id, text);
    }
    return true;
}

Tolv_DuiLib::ITextTranslator *CreateTextTranslator()
{
    return new (std::nothrow) TolvTextTranslator;
}

std::unique_ptr<Tolv::ITextFeeder> CreateTextFeeder()
{
    return std::make_unique<TextFeeder>();
}

std::string_view BuiltInTranslationDocument()
{
    return {reinterpret_cast<const char *>(tolv_language_document), tolv_language_document_size};
}
