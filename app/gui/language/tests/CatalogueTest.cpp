// The built catalogue files (the dialog test support's build of the client's sources).
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

QString catalogueFile(const QString &code)
{
    return QStringLiteral(ZG_CATALOGUE_QM_DIR "/%1.qm").arg(code);
}

TEST(CatalogueTest, FifteenFilesLoadAndHoldTheLanguageNames)
{
    // The codes arrive as one comma-separated text, so the loop below covers whatever catalogues
    // that text names.
    const QStringList codes = QString::fromLatin1(ZG_CATALOGUE_CODES).split(',');
    // Fifteen is the fourteen languages that have a position plus zh_Hans, which has none.
    EXPECT_EQ(codes.size(), 15) << codes.join(' ').toStdString();
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        QTranslator translator;
        // A failed load ends the whole test here, because the look-ups below mean nothing without
        // a catalogue.
        ASSERT_TRUE(translator.load(catalogueFile(code)));
        // A language is named in its own script in every catalogue, hence one expected text for
        // all codes.
        EXPECT_EQ(translator.translate("KIV", "germany"), QStringLiteral("Deutsch"));
        EXPECT_EQ(translator.translate("KIV", "chinatainwan"), QStringLiteral("繁體中文"));
        EXPECT_FALSE(translator.translate("KIV", "cancel").isEmpty());
    }
}

TEST(CatalogueTest, SpotRows)
{
    struct Row
    {
        const char *code;
        const char *key;
        const char *text; // null: any text
    };
    // In the last two rows the text equals the key. They still show that the entry exists, since
    // an absent one would give a null string.
    const Row rows[] = {
        {"en", "switch-language-header", "Switch Language"},
        {"en", "reboot-now", "Restart"},
        {"ja", "japan", "日本語"},
        {"zh_Hans", "download-settings", "下载设置"},
        {"zh_Hans", "download-setting-speed-control", "限制速度"},
        {"zh_Hans", "delete-account-entry", "账号注销"},
        {"en", "version", "Version "},
        {"zh_Hans", "fail-digest-info", nullptr},
        {"zh_Hans", "empty-digest-info", nullptr},
        {"en", "qrcode-current-account-dialog-button", "qrcode-current-account-dialog-button"},
        {"zh_Hans", "Preparing the Quaylight Launcher", "Preparing the Quaylight Launcher"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.code) + " " + row.key);
        QTranslator translator;
        ASSERT_TRUE(translator.load(catalogueFile(row.code)));
        // The translator is asked directly and not through the application, which would hand back
        // the key for a missing entry and hide the gap.
        const QString text = translator.translate("KIV", row.key);
        if (row.text) {
            EXPECT_EQ(text, QString::fromUtf8(row.text));
        } else {
            EXPECT_FALSE(text.isEmpty());
        }
    }
}

} // namespace
