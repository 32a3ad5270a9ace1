/*
 * Checks the language table from both ends: the look-up from a UI code to the codes of its
 * language, and the start-up fill that writes two of those codes to the settings. The fill runs
 * through RepositoryModel, and its effect is read back from the settings store.
 */
#include "LanguageTable.h"

#include "DialogTest.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(LanguageTableTest, UiCodesFindTheirLanguageExactly)
{
    struct Row
    {
        const char *key;
        std::optional<ui::LanguageCodes> codes;
    };
    // The rows take the irregular languages, where one code cannot be worked out from another:
    // "id" goes with IN_IN, "vi" with VI_VI and "zh_Hant" with zh_HK and ZH_TW. "EN" and "en_us"
    // show that neither case nor a longer form is forgiven.
    const Row rows[] = {
        {"zh_Hans", std::nullopt},
        {"pt_BR", ui::LanguageCodes{"pt_BR", "pt_PT", "PT_PT"}},
        {"id", ui::LanguageCodes{"id", "id_ID", "IN_IN"}},
        {"vi", ui::LanguageCodes{"vi", "vi_VN", "VI_VI"}},
        {"it", ui::LanguageCodes{"it", "it", "it"}},
        {"ms", ui::LanguageCodes{"ms", "ms", "ms"}},
        {"zh_Hant", ui::LanguageCodes{"zh_Hant", "zh_HK", "ZH_TW"}},
        {"EN", std::nullopt},
        {"en_us", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        const std::optional<int> position = ui::languageOfKey(row.key);
        // Ends the test on a mismatch, so that *row.codes below is read only when it holds a
        // value.
        ASSERT_EQ(position.has_value(), row.codes.has_value());
        if (position) {
            EXPECT_EQ(ui::codesAt(*position), *row.codes);
        }
    }
}

// The client's real settings store, through its models.
class SdkLanguageFillTest : public DialogTest
{
};

TEST_F(SdkLanguageFillTest, WritesBothCodesOnlyWhileOneIsMissing)
{
    struct Row
    {
        const char *name;
        const char *vskBefore; // null: the key is missing
        const char *varskBefore;
        const char *uiLanguage;
        const char *vskAfter;
        const char *varskAfter;
    };
    // With pt_BR the existing DE_DE is replaced by PT_PT, because the fill writes both codes or
    // neither. With zh_Hans, which has no position, the one existing code stays and the other
    // remains missing.
    const Row rows[] = {
        {"both present", "de_DE", "DE_DE", "pt_BR", "de_DE", "DE_DE"},
        {"one missing, zh_Hans", "de_DE", nullptr, "zh_Hans", "de_DE", nullptr},
        {"one missing, pt_BR", nullptr, "DE_DE", "pt_BR", "pt_PT", "PT_PT"},
        {"both missing, id", nullptr, nullptr, "id", "id_ID", "IN_IN"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        settings::SettingsStore store;
        // Both keys are removed first, since the values written for one row would still be there
        // for the next.
        store.remove(QStringLiteral("setting/Vsk/i18n"));
        store.remove(QStringLiteral("setting/Varsk/i18n"));
        if (row.vskBefore)
            store.setValue(QStringLiteral("setting/Vsk/i18n"), row.vskBefore);
        if (row.varskBefore)
            store.setValue(QStringLiteral("setting/Varsk/i18n"), row.varskBefore);

        ui::syncSdkLanguageSettings(*ModelProvider::getModel<RepositoryModel>(), row.uiLanguage);

        // A missing key gives an invalid QVariant, which keeps "not written" apart from "written
        // as an empty text".
        const auto stored = [&](const char *key) -> QVariant {
            return store.contains(key) ? store.value(key) : QVariant();
        };
        EXPECT_EQ(stored("setting/Vsk/i18n"), row.vskAfter ? QVariant(row.vskAfter) : QVariant());
        EXPECT_EQ(stored("setting/Varsk/i18n"),
                  row.varskAfter ? QVariant(row.varskAfter) : QVariant());
    }
}

} // namespace
