/*
 * Checks the way from a template's signature to a list of names, one stage at a time. Fixed texts
 * test the parsing alone, then real instantiations test what this compiler writes, and the last
 * two tests compare finished lists with the language table and with the state machine's own names.
 * A failure in the second test but not in the first points to the compiler's wording rather than
 * to the pattern.
 */
#include "EnumValueName.h"

#include "DeclaredNames.h"
#include "LanguageTable.h"

#include <gtest/gtest.h>

namespace {

TEST(EnumValueNameTest, SignatureTextGivesTheEnumeratorOrNothing)
{
    struct Row
    {
        const char *name;
        const char *signature;
        const char *expected;
    };
    // The name has to follow "E V = " directly, with any number of "::" qualifiers before it, and
    // end at ";" or "]". "red" has no qualifier and still matches; "(ui::LangDesc)-14" starts with
    // a parenthesis, which can begin neither a qualifier nor a name.
    const Row rows[] = {
        {"scoped value",
         "const char* detail::enumValueSignature() [with E = ui::LangDesc; E V = "
         "ui::LangDesc::germany]",
         "germany"},
        {"value then more arguments",
         "std::string get_enum_value_name() [with E = ui::LangDesc; E V = ui::LangDesc::germany; "
         "std::string = std::__cxx11::basic_string<char>]",
         "germany"},
        {"unscoped value",
         "f() [with E = CGDownloadCode::DownloadStatus; E V = CGDownloadCode::None]", "None"},
        {"value at global scope", "f() [with E = Colour; E V = red]", "red"},
        {"undeclared value", "f() [with E = ui::LangDesc; E V = (ui::LangDesc)-14]", ""},
        {"undeclared value, more arguments",
         "f() [with E = ui::LangDesc; E V = (ui::LangDesc)-14; std::string = x]", ""},
        {"no value", "f() [with E = ui::LangDesc]", ""},
        {"empty", "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(enum_value_name_from_signature(row.signature), row.expected);
    }
}

TEST(EnumValueNameTest, ThisCompilersSignaturesGiveDeclaredNamesOnly)
{
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_EQ((get_enum_value_name<ui::LangDesc, ui::LangDesc(1)>()), "germany");
    EXPECT_EQ((get_enum_value_name<ui::LangKey, ui::LangKey(7)>()), "pt_BR");
    EXPECT_EQ((get_enum_value_name<ui::LangDesc, ui::LangDesc(-14)>()), "");
    EXPECT_EQ((get_enum_value_name<ui::LangDesc, ui::LangDesc(14)>()), "");
    EXPECT_EQ((get_enum_value_name<ui::GameState, ui::Offline>()), "Offline");
}

TEST(EnumValueNameTest, LanguageListsHoldTheTableInValueOrder)
{
    const std::vector<std::string> desc = {"english",  "germany",     "spain",
                                           "france",   "italy",       "japan",
                                           "korea",    "brazil",      "russianfederation",
                                           "thailand", "indonesia",   "vietnam",
                                           "malaysia", "chinatainwan"};
    const std::vector<std::string> key = {"en",    "de", "es", "fr", "it", "ja", "ko",
                                          "pt_BR", "ru", "th", "id", "vi", "ms", "zh_Hant"};
    const std::vector<std::string> vsk
        = {"en_US", "de_DE", "es_ES", "fr_FR", "it",    "ja_JP", "ko_KR",
           "pt_PT", "ru_RU", "th_TH", "id_ID", "vi_VN", "ms",    "zh_HK"};
    const std::vector<std::string> varsk
        = {"EN_US", "DE_DE", "ES_ES", "FR_FR", "it",    "JA_JP", "KO_KR",
           "PT_PT", "RU_RU", "TH_TH", "IN_IN", "VI_VI", "ms",    "ZH_TW"};
    // Vector equality covers length and order too, so an undeclared value that slipped in as an
    // empty name would fail here.
    EXPECT_EQ(ui::lang_desc_names, desc);
    EXPECT_EQ(ui::lang_key_names, key);
    EXPECT_EQ(ui::lang_vsk_key_names, vsk);
    EXPECT_EQ(ui::lang_varsk_key_names, varsk);
}

TEST(EnumValueNameTest, StateMachineListsEqualItsDeclaredNames)
{
    // A count of 32 probes the values -32 to 31; the negative half has to drop out for the lists
    // to be equal.
    EXPECT_EQ((get_enum_value_names<CGDownloadCode::DownloadStatus, 32>()),
              fsm::downloadStatusNames());
    // Two lists that lack the same names would also be equal, so the length is checked on its own.
    EXPECT_EQ(fsm::downloadStatusNames().size(), 32u);
    EXPECT_EQ((get_enum_value_names<ui::GameState, 5>()), fsm::gameStateNames());
    EXPECT_EQ(fsm::gameStateNames().size(), 5u);
}

} // namespace
