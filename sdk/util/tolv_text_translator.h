// The library's text translator (one table of texts per language code and a current language)
// and the text feeder that reads the translation document (UTF-8 JSON: language key -> text id
// -> text) and copies its "zh-cn" and "zh-tw" tables into a translator as "ZH-CN" and "ZH-TW".
//
// Neither has a lock: a translator is filled and read on the thread that runs the library's
// windows; a feeder belongs to its owner alone.
#pragma once

#include "text_translator.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Tolv {

class ITextFeeder
{
public:
    virtual ~ITextFeeder() = default;
    // Reads a document (comments allowed) and merges it into those read before; false, nothing
    // added, when the text is not JSON. Members that are not objects, and texts that are not
    // strings, are skipped.
    virtual bool Load(const char *text, std::size_t length) = 0;
    // Adds the "zh-cn" and "zh-tw" texts to the translator (a missing one is logged); false only
    // for a null translator.
    virtual bool FeedTo(Tolv_DuiLib::ITextTranslator *translator) = 0;
};

} // namespace Tolv

class TolvTextTranslator : public Tolv_DuiLib::ITextTranslator
{
public:
    bool SetLanguage(const std::u16string &code) override;
    void AddText(const std::u16string &code, const std::u16string &id,
                 const std::u16string &text) override;
    // Falls back to "ZH-CN" when the current language has no table (logged); a missing or empty
    // text is logged and gives an empty string; the two characters "\n" become a line feed.
    std::u16string Translate(const std::u16string &id, bool flag) override;
    // Forgets every text; the language stays.
    void Clear() { m_texts.clear(); }

private:
    std::u16string m_language;
    std::map<std::u16string, std::map<std::u16string, std::u16string>> m_texts;
};

class TextFeeder : public Tolv::ITextFeeder
{
public:
    bool Load(const char *text, std::size_t length) override;
    bool FeedTo(Tolv_DuiLib::ITextTranslator *translator) override;

private:
    std::map<std::u16string, std::map<std::u16string, std::u16string>> m_documents;
};

// A new empty translator (null when memory runs out); the caller owns it.
Tolv_DuiLib::ITextTranslator *CreateTextTranslator();
std::unique_ptr<Tolv::ITextFeeder> CreateTextFeeder();

// The translation document built into the library (the resource "LANGUAGE" 104).
std::string_view BuiltInTranslationDocument();
