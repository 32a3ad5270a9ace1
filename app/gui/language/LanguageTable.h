// The fourteen languages the client knows, in one order: a language is one position, and its four
// names are its display-name key (LangDesc, a translation key of context "KIV"), its UI language
// code (LangKey, the name of its translation file) and the two locale codes stored for the
// account SDK (LangVskKey, LangVarskKey). Simplified Chinese, the language the client shows,
// has no position. The names are the enumerators' own, irregular ones included.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QString;
class RepositoryModel;

namespace ui {

enum class LangDesc : int {
    english,
    germany,
    spain,
    france,
    italy,
    japan,
    korea,
    brazil,
    russianfederation,
    thailand,
    indonesia,
    vietnam,
    malaysia,
    chinatainwan
};
enum class LangKey : int { en, de, es, fr, it, ja, ko, pt_BR, ru, th, id, vi, ms, zh_Hant };
enum class LangVskKey : int {
    en_US,
    de_DE,
    es_ES,
    fr_FR,
    it,
    ja_JP,
    ko_KR,
    pt_PT,
    ru_RU,
    th_TH,
    id_ID,
    vi_VN,
    ms,
    zh_HK
};
enum class LangVarskKey : int {
    EN_US,
    DE_DE,
    ES_ES,
    FR_FR,
    it,
    JA_JP,
    KO_KR,
    PT_PT,
    RU_RU,
    TH_TH,
    IN_IN,
    VI_VI,
    ms,
    ZH_TW
};

constexpr int kLanguageCount = 14;

// The declared names in value order, built once before main runs; entry v names value v and the
// four lists have kLanguageCount entries each.
extern const std::vector<std::string> lang_desc_names;
extern const std::vector<std::string> lang_key_names;
extern const std::vector<std::string> lang_vsk_key_names;
extern const std::vector<std::string> lang_varsk_key_names;

// The three codes the client stores for one language.
struct LanguageCodes
{
    std::string key;
    std::string vskKey;
    std::string varskKey;

    bool operator==(const LanguageCodes &other) const
    {
        return key == other.key && vskKey == other.vskKey && varskKey == other.varskKey;
    }
};

// The position of the UI language code `key` (exact, case-sensitive), none for a code that no
// language has ("zh_Hans" among them).
std::optional<int> languageOfKey(const std::string &key);
// The codes of the language at `position` (0 to kLanguageCount - 1).
LanguageCodes codesAt(int position);
// Simplified Chinese, the client's own language without a position: its UI code and the locale
// the client gives for both account-SDK codes.
LanguageCodes simplifiedChineseCodes();

// The start-up fill of the account-SDK language keys: when setting/Vsk/i18n or setting/Varsk/i18n
// is missing, writes both codes of the language whose UI code is `uiLanguage`; writes nothing when
// both keys exist or the code has no position.
void syncSdkLanguageSettings(RepositoryModel &repository, const QString &uiLanguage);

} // namespace ui
