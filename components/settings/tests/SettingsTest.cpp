/*
 * Checks the settings store against the ini file it writes, and the record codec through round
 * trips and damaged input. The store case works in a temporary folder of its own. The codec cases
 * touch no file: they encode a record, undo the base64 to look at the stored text, and decode it
 * again.
 */
#include "JsonCodec.h"
#include "SettingsStore.h"

#include "GameEntryData.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "SecretBox.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class SettingsStoreTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        // QSettings fixes its file path when it is constructed, so the folder must be set before
        // the test body creates its store.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path());
    }
};

} // namespace

TEST_F(SettingsStoreTest, IsTheSharedIniFileWithGroupsPerSlash)
{
    settings::SettingsStore store;
    EXPECT_EQ(store.fileName(), path("ZorvaGames/ZorvaGamesInstaller.ini"));

    // The doubled slash collapses to one, so this key reads back as game/37/VersionCode and leaves
    // no empty group beside "2".
    store.setValue("game/37//VersionCode", "1.0"); // an empty package index
    store.setValue("game/37/2/InstallPath", "/games/t");
    store.setValue("upgrade/installerStatus", "2");
    // QSettings delays its writes; without this the file read below could still lack the values.
    store.sync();

    EXPECT_TRUE(store.contains("game/37/VersionCode"));
    EXPECT_EQ(store.childGroups("game/37"), QStringList{"2"});
    EXPECT_EQ(store.childKeys("game/37"), QStringList{"VersionCode"});

    QFile file(store.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    EXPECT_TRUE(ini.contains("[upgrade]\ninstallerStatus=2\n")) << ini.toStdString();

    // Takes both VersionCode and the nested 2/InstallPath, so only the upgrade key remains.
    store.remove("game/37");
    EXPECT_EQ(store.allKeys(), QStringList{"upgrade/installerStatus"});
}

TEST(JsonCodec, StoredTextIsOneMemberPerLineWithEscapes)
{
    QuickAccessTip tip;
    tip.id = 7;
    tip.message = "攻略 😀";
    const auto stored = settings::encodeRecord(tip, ZG_ORIGIN("test"));
    ASSERT_TRUE(stored);
    const std::string text = QByteArray::fromBase64(*stored).toStdString();
    // The emoji U+1F600 lies beyond 16 bits, so it is escaped as a surrogate pair: 0xF600 remains
    // after subtracting 0x10000, giving d83d from its upper ten bits and de00 from the lower.
    EXPECT_NE(text.find("\n\"message\": \"\\u653b\\u7565 \\ud83d\\ude00\",\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_EQ(settings::decodeRecord<QuickAccessTip>(*stored, ZG_ORIGIN("test")).message,
              tip.message);
}

TEST(JsonCodec, BadValuesGiveNoWriteOrTheDefaultRecord)
{
    QuickAccessTip tip;
    // Neither byte can occur in UTF-8, so the text has no JSON form and nothing is returned to
    // store.
    tip.message = "\xff\xfe";
    EXPECT_FALSE(settings::encodeRecord(tip, ZG_ORIGIN("test")));

    EXPECT_EQ(settings::decodeRecord<QuickAccessTip>({}, ZG_ORIGIN("test")).message, "");
    // A member of the wrong type does not discard the record: the number in message leaves id at
    // 4.
    const auto partial = settings::decodeRecord<QuickAccessTip>(
        QByteArray(R"({"id":4,"message":5})").toBase64(), ZG_ORIGIN("test"));
    EXPECT_EQ(partial.id, 4);
    EXPECT_EQ(settings::decodeRecord<QuickAccessTip>("not base64 json", ZG_ORIGIN("test")).id, 0);
}

TEST(JsonCodec, TokenIsSealedAndLegacyPlainValuesAreRead)
{
    UserInfo user;
    user.token = "secret-session-token";
    user.name = "Ünï";
    const auto stored = settings::encodeToken(user, ZG_ORIGIN("test"));
    ASSERT_TRUE(stored);
    const QByteArray plain = QByteArray::fromStdString(settings::storedJsonText(user));
    // The token must not show in the stored bytes, as the plain base64 form, or after undoing the
    // base64.
    EXPECT_FALSE(stored->contains("secret-session-token"));
    EXPECT_FALSE(stored->contains(plain.toBase64()));
    EXPECT_FALSE(QByteArray::fromBase64(*stored).contains("secret-session-token"));
    EXPECT_EQ(settings::decodeToken(*stored, ZG_ORIGIN("test")).token, user.token);

    // Base64 of the unsealed JSON is accepted too, so values stored that way stay readable.
    EXPECT_EQ(settings::decodeToken(plain.toBase64(), ZG_ORIGIN("test")).name, user.name);
    EXPECT_EQ(settings::decodeToken({}, ZG_ORIGIN("test")).token, "");
}
