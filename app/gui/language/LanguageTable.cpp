/*
 * Builds the four name lists from the enumerators and finds a language's codes through them. The
 * lists line up because each enumeration counts from 0 in the same order of languages.
 */
#include "LanguageTable.h"

#include "EnumValueName.h"
#include "RepositoryModel.h"

#include <QString>

#include <algorithm>

namespace ui {

const std::vector<std::string> lang_desc_names = get_enum_value_names<LangDesc, kLanguageCount>();
const std::vector<std::string> lang_key_names = get_enum_value_names<LangKey, kLanguageCount>();
const std::vector<std::string> lang_vsk_key_names
    = get_enum_value_names<LangVskKey, kLanguageCount>();
const std::vector<std::string> lang_varsk_key_names
    = get_enum_value_names<LangVarskKey, kLanguageCount>();

std::optional<int> languageOfKey(const std::string &key)
{
    const auto found = std::find(lang_key_names.begin(), lang_key_names.end(), key);
    if (found == lang_key_names.end())
        return std::nullopt;
    // The offset is the position: "pt_BR" gives 7, and codesAt(7) then gives pt_PT and PT_PT.
    return int(found - lang_key_names.begin());
}

LanguageCodes codesAt(int position)
{
    // A negative position turns into a huge index, so at() throws std::out_of_range for it as for
    // 14.
    const auto at = std::size_t(position);
    return {lang_key_names.at(at), lang_vsk_key_names.at(at), lang_varsk_key_names.at(at)};
}

LanguageCodes simplifiedChineseCodes()
{
    return {"zh_Hans", "zh-CN", "zh-CN"};
}

void syncSdkLanguageSettings(RepositoryModel &repository, const QString &uiLanguage)
{
    // One missing code is enough to go on, and the code that exists is then overwritten too.
    if (repository.hasVskI18n() && repository.hasVarskI18n())
        return;
    const std::optional<int> position = languageOfKey(uiLanguage.toStdString());
    if (!position)
        return;
    const LanguageCodes codes = codesAt(*position);
    repository.setVskI18n(QString::fromStdString(codes.vskKey));
    repository.setVarskI18n(QString::fromStdString(codes.varskKey));
}

} // namespace ui
