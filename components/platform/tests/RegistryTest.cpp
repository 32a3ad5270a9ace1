/*
 * Checks a registry look-alike that keeps keys in files below one root per hive. Each test writes
 * through one key object and mostly reads back through a second one or after a removal, so values
 * must live in the store and not in the object. The store outlasts a test, which is why the
 * fixture clears both hives afterwards.
 */
#include "Registry.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryValueType;

namespace {

// The tests work below SOFTWARE, so the cleanup can remove that single branch. A test that stores
// values elsewhere would leave them behind for the next one.
const QString kKeyPath = QStringLiteral("SOFTWARE\\ZorvaGames\\ZorvaGamesInstaller");

class RegistryKeyTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Removing the top key takes the whole branch with it. Results are not checked, since many
        // tests never write to one of the hives.
        RegistryKey::removeKey(RegistryHive::CurrentUser, QStringLiteral("SOFTWARE"));
        RegistryKey::removeKey(RegistryHive::LocalMachine, QStringLiteral("SOFTWARE"));
    }
};

TEST_F(RegistryKeyTest, TypedValuesRoundTrip)
{
    RegistryKey key(RegistryHive::CurrentUser, kKeyPath);
    // The largest 32-bit value shows that nothing on the way treats the number as signed.
    ASSERT_TRUE(key.setDword(QStringLiteral("Status"), 0xFFFFFFFFu));
    ASSERT_TRUE(key.setQword(QStringLiteral("Size"), 0x1234567890ABCDEFull));
    // The text mixes non-ASCII letters with characters that text formats often use as syntax:
    // comma, equals sign, semicolon and brackets. They must come back unchanged.
    ASSERT_TRUE(key.setString(QStringLiteral("Path"), QStringLiteral("/games/Ünïcode, a=b; [x]")));
    // A string that looks like a boolean must stay the string "true".
    ASSERT_TRUE(key.setString(QStringLiteral("Flag"), QStringLiteral("true")));

    RegistryKey reopened(RegistryHive::CurrentUser, kKeyPath);
    EXPECT_EQ(reopened.dword(QStringLiteral("Status")), 0xFFFFFFFFu);
    EXPECT_EQ(reopened.qword(QStringLiteral("Size")), 0x1234567890ABCDEFull);
    EXPECT_EQ(reopened.string(QStringLiteral("Path")), QStringLiteral("/games/Ünïcode, a=b; [x]"));
    EXPECT_EQ(reopened.string(QStringLiteral("Flag")), QStringLiteral("true"));
    EXPECT_EQ(reopened.valueType(QStringLiteral("Status")), RegistryValueType::Dword);
    EXPECT_EQ(reopened.valueType(QStringLiteral("Size")), RegistryValueType::Qword);
    EXPECT_EQ(reopened.valueType(QStringLiteral("Path")), RegistryValueType::String);
}

TEST_F(RegistryKeyTest, MissingValuesAndWrongTypesGiveTheDefault)
{
    RegistryKey key(RegistryHive::CurrentUser, kKeyPath);
    // Constructing a key object creates nothing; the key exists only once a value is written. This
    // check also relies on earlier tests having been cleaned up.
    EXPECT_FALSE(key.exists());
    EXPECT_EQ(key.dword(QStringLiteral("Nothing"), 7u), 7u);
    EXPECT_EQ(key.qword(QStringLiteral("Nothing"), 8u), 8u);
    EXPECT_EQ(key.string(QStringLiteral("Nothing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(key.contains(QStringLiteral("Nothing")));

    ASSERT_TRUE(key.setString(QStringLiteral("Text"), QStringLiteral("12")));
    // Types are not converted: the string "12" read as a number gives the default 3, not 12.
    EXPECT_EQ(key.dword(QStringLiteral("Text"), 3u), 3u);
    EXPECT_EQ(key.string(QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(RegistryKeyTest, KeyPathsAndValueNamesIgnoreCase)
{
    RegistryKey key(RegistryHive::CurrentUser, kKeyPath);
    ASSERT_TRUE(key.setString(QStringLiteral("InstallPath"), QStringLiteral("/a")));

    // The path differs in case, mixes both kinds of slash and ends in a separator, yet it must
    // lead to the same file as the first key.
    RegistryKey other(RegistryHive::CurrentUser,
                      QStringLiteral("software/zorvagames\\ZORVAGAMESINSTALLER\\"));
    EXPECT_EQ(other.string(QStringLiteral("installpath")), QStringLiteral("/a"));
    EXPECT_EQ(other.filePath(), key.filePath());
}

TEST_F(RegistryKeyTest, HivesAreKeptApart)
{
    RegistryKey user(RegistryHive::CurrentUser, kKeyPath);
    RegistryKey machine(RegistryHive::LocalMachine, kKeyPath);
    ASSERT_TRUE(user.setString(QStringLiteral("guid"), QStringLiteral("user")));
    ASSERT_TRUE(machine.setString(QStringLiteral("guid"), QStringLiteral("machine")));

    EXPECT_EQ(user.string(QStringLiteral("guid")), QStringLiteral("user"));
    EXPECT_EQ(machine.string(QStringLiteral("guid")), QStringLiteral("machine"));
    // The hives have separate roots, so the same key path and value name can hold different data
    // for user and machine.
    EXPECT_TRUE(machine.filePath().startsWith(qEnvironmentVariable("ZORVA_MACHINE_ROOT")));
    EXPECT_TRUE(user.filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

TEST_F(RegistryKeyTest, RemoveKeyTakesItsSubkeysButNotItsSiblings)
{
    RegistryKey parent(RegistryHive::CurrentUser, kKeyPath);
    RegistryKey child(RegistryHive::CurrentUser, kKeyPath + QStringLiteral("\\upgrade"));
    // The "game" level between has no value of its own, so removal must go down through levels
    // that were never written directly.
    RegistryKey grandChild(RegistryHive::CurrentUser, kKeyPath + QStringLiteral("\\game\\12"));
    RegistryKey sibling(RegistryHive::CurrentUser, QStringLiteral("SOFTWARE\\ZorvaGames\\Other"));
    for (RegistryKey *key : {&parent, &child, &grandChild, &sibling})
        ASSERT_TRUE(key->setDword(QStringLiteral("v"), 1));

    // The upper-case path shows that removal ignores case just as reading does.
    EXPECT_TRUE(RegistryKey::removeKey(RegistryHive::CurrentUser, kKeyPath.toUpper()));

    EXPECT_FALSE(parent.exists());
    EXPECT_FALSE(child.exists());
    EXPECT_FALSE(grandChild.exists());
    EXPECT_EQ(sibling.dword(QStringLiteral("v")), 1u);
}

TEST_F(RegistryKeyTest, RemoveValueLeavesTheOthers)
{
    RegistryKey key(RegistryHive::CurrentUser, kKeyPath);
    ASSERT_TRUE(key.setDword(QStringLiteral("a"), 1));
    ASSERT_TRUE(key.setDword(QStringLiteral("b"), 2));
    // Value names ignore case here too: removing "A" takes "a" and leaves "b".
    EXPECT_TRUE(key.remove(QStringLiteral("A")));
    EXPECT_FALSE(key.contains(QStringLiteral("a")));
    EXPECT_EQ(key.dword(QStringLiteral("b")), 2u);
}

TEST_F(RegistryKeyTest, HostileKeyPathsStayInsideTheHive)
{
    const QString root = QDir(platform::registryRoot(RegistryHive::CurrentUser)).absolutePath();
    for (const QString &path : {QStringLiteral("..\\..\\escape"), QStringLiteral("a/../../b"),
                                QStringLiteral("/etc/passwd"), QStringLiteral(".")}) {
        SCOPED_TRACE(path.toStdString());
        RegistryKey key(RegistryHive::CurrentUser, path);
        // The slash after the root matters: without it a neighbouring folder whose name merely
        // begins with the root's name would pass.
        EXPECT_TRUE(
            QFileInfo(key.filePath()).absoluteFilePath().startsWith(root + QLatin1Char('/')));
    }
    // A lone separator names no key but the hive itself. Removal must refuse it, or one call would
    // wipe everything stored for the user.
    EXPECT_FALSE(RegistryKey::removeKey(RegistryHive::CurrentUser, QStringLiteral("\\")));
}

} // namespace
