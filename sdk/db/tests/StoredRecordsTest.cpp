// The stored records on the real database thread, with the test's event loop as UI thread.
#include "StorageHarness.h"

#include "FakeClock.h"
#include "init_parameters.h"
#include "machine_id.h"
#include "tolv_data_storage.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

namespace {

class StorageTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ModifyInitParameters([](InitParameters &p) { p.game_id = "123"; });
        SetScrambleFallback("52719"); // no machine key here
        ASSERT_TRUE(QDir().mkpath(path("data")));
    }
    void TearDown() override
    {
        CloseLocalDb();
        ResetInitParameters();
    }

    TestStorageHost m_host{path("data/").toStdString()};
};

// Every operation's failure result.
void ExpectEveryOperationFails()
{
    bool flag = true;
    EXPECT_FALSE(SaveNeedAutoTokenLogin(true));
    EXPECT_FALSE(LoadNeedAutoTokenLogin(flag));
    EXPECT_FALSE(LoadRememberUilessLoginToken(flag));
    EXPECT_TRUE(flag) << "outputs stay untouched";
    EXPECT_EQ(LoadPreviousLoginMethod(), -1);
    EXPECT_EQ(LoadDeviceInfoMd5(), "");
    Device device;
    EXPECT_FALSE(LoadDeviceFromStorage(device));
    PelvDevice pelv;
    EXPECT_FALSE(LoadPelvDevice(pelv));
    EXPECT_EQ(LoadStoredUser("u").id, "");
    std::vector<User> users;
    LoadRecentUsers(users);
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(LoadImageCache("i"), "");
    EXPECT_FALSE(DeleteStoredUser("u"));
}

class StoredRecords : public StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        GlobalService::GetInstance().Start();
        ASSERT_TRUE(OpenLocalDb());
    }
};

} // namespace

// Declared first: in a run of the whole binary the database thread has not been started yet.
TEST_F(StorageTest, WithoutTheDatabaseThreadEveryOperationFailsAtOnce)
{
    ExpectEveryOperationFails();
}

TEST_F(StoredRecords, FlagsAndNumbers)
{
    bool flag = false;
    EXPECT_FALSE(LoadNeedAutoTokenLogin(flag)) << "nothing stored";
    EXPECT_EQ(LoadPreviousLoginMethod(), -1);
    const struct
    {
        bool stored;
    } flags[] = {{true}, {false}};
    for (const auto &c : flags) {
        ASSERT_TRUE(SaveNeedAutoTokenLogin(c.stored));
        flag = !c.stored;
        EXPECT_TRUE(LoadNeedAutoTokenLogin(flag));
        EXPECT_EQ(flag, c.stored);
    }
    ASSERT_TRUE(SavePreviousLoginMethod(12));
    EXPECT_EQ(LoadPreviousLoginMethod(), 12);
    ASSERT_TRUE(SaveDeviceInfoMd5("abc"));
    EXPECT_EQ(LoadDeviceInfoMd5(), "abc");
}

TEST_F(StoredRecords, PreviousLoginMethodTexts)
{
    const struct
    {
        const char *stored;
        int expected;
    } cases[] = {{" -7x", -7}, {"abc", -1}, {"99999999999", -1}, {"", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(RunDbTask([&c](LocalDb &db) { return db.SaveConfig("previous_login_method", c.stored); }));
        EXPECT_EQ(LoadPreviousLoginMethod(), c.expected);
    }
}

TEST_F(StoredRecords, DeviceCacheAndTheInvalidDeviceCode)
{
    Device device;
    device.id = "d1";
    device.key = "k1";
    ASSERT_TRUE(SaveDevice(device));
    HandleServiceCode(1310);
    HandleServiceCode(1312);
    Device read;
    ASSERT_TRUE(LoadDeviceFromStorage(read));
    EXPECT_EQ(read.id, "d1");
    HandleServiceCode(1311);
    EXPECT_FALSE(LoadDeviceFromStorage(read));
    ASSERT_TRUE(SaveDevice(device));
    EXPECT_TRUE(LoadDeviceFromStorage(read));
}

TEST_F(StoredRecords, TokenRoundTripAndAPrintableUnscrambledToken)
{
    User user;
    user.id = "u1";
    user.token = "secret-token";
    ASSERT_TRUE(SaveStoredUser(user));
    std::pair<std::string, std::string> row;
    ASSERT_TRUE(RunDbTask([&row](LocalDb &db) { return db.LoadUser("u1", row); }));
    EXPECT_EQ(row.second.find("secret-token"), std::string::npos) << "stored scrambled";
    EXPECT_EQ(LoadStoredUser("u1").token, "secret-token");

    ASSERT_TRUE(RunDbTask([](LocalDb &db) {
        return db.SaveUser("u2", "{\"id\":\"u2\",\"token\":\"plain-token\"}");
    }));
    EXPECT_EQ(LoadStoredUser("u2").token, "plain-token");
}

namespace {
bool KeysAThenB(std::string &id, int level)
{
    id = level == 0 ? "0" : "T";
    return true;
}
} // namespace

TEST_F(StoredRecords, TokenUnderTheAlternateKeySwitchesTheKey)
{
    SetMachineGuidReader(&KeysAThenB);
    // "a" scrambled with "T" is "5"; with the first key it reads 0x05, which is not printable.
    ASSERT_TRUE(RunDbTask([](LocalDb &db) {
        return db.SaveUser("u", "{\"id\":\"u\",\"token\":\"5\"}");
    }));
    std::vector<User> users;
    LoadRecentUsers(users);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].token, "a");
    EXPECT_EQ(GetMachineIdDigest(), "T");

    ASSERT_TRUE(SaveStoredUser(users[0]));
    std::pair<std::string, std::string> row;
    ASSERT_TRUE(RunDbTask([&row](LocalDb &db) { return db.LoadUser("u", row); }));
    EXPECT_NE(row.second.find("\"token\":\"5\""), std::string::npos) << row.second;
    SetMachineGuidReader(nullptr);
}

TEST_F(StoredRecords, RecentUserMergesPlatformNames)
{
    User stored;
    stored.id = "u";
    stored.platform_selected = "b";
    stored.platform_selected_second = "a";
    stored.platform_selected_third = "c";
    stored.login_update_last_guide_timestamp = 77;
    ASSERT_TRUE(SaveStoredUser(stored));
    User user;
    user.id = "u";
    user.platform_selected = "a";
    ASSERT_TRUE(SaveRecentUser(user, true));
    EXPECT_EQ(user.platform_selected, "a");
    EXPECT_EQ(user.platform_selected_second, "b");
    EXPECT_EQ(user.platform_selected_third, "c");
    EXPECT_EQ(LoadStoredUser("u").login_update_last_guide_timestamp, 77);
    bool remember = false;
    EXPECT_TRUE(LoadRememberUilessLoginToken(remember));
    EXPECT_TRUE(remember);
}

TEST_F(StoredRecords, ImageCacheExpiresAfterSevenDays)
{
    FakeClock clock(1000, 1700000000LL * 1000000);
    ASSERT_TRUE(SaveImageCache("img", "bytes"));
    clock.setUnixMicroseconds((1700000000LL + 604799) * 1000000);
    EXPECT_EQ(LoadImageCache("img"), "bytes");
    clock.setUnixMicroseconds((1700000000LL + 604800) * 1000000);
    EXPECT_EQ(LoadImageCache("img"), "");
}

TEST_F(StoredRecords, AFailedTasksErrorLineArrivesOnTheUiThread)
{
    LineRecorder recorder;
    CloseLocalDb();
    EXPECT_FALSE(SaveNeedAutoTokenLogin(true));
    ASSERT_TRUE(LineRecorder::waitFor("db err [0] []"));
    for (const LoggedLine &line : LineRecorder::taken()) {
        if (line.text.find("db err") != std::string::npos) {
            EXPECT_TRUE(line.onMainThread);
        }
    }
}

TEST_F(StoredRecords, InMemoryState)
{
    User user;
    EXPECT_FALSE(GetCurrentUser(user));
    UpdateCurrentUserRlStatus(3);
    ASSERT_TRUE(GetCurrentUser(user)) << "an empty current user marked as present";
    EXPECT_EQ(user.id, "");
    EXPECT_EQ(user.related_login_status, 3);
    ClearCurrentUser();
    EXPECT_FALSE(GetCurrentUser(user));

    FakeClock clock(1000, 1000LL * 1000000);
    LoginMethodsResponse response;
    response.entrances.emplace_back();
    response.entrances.back().type = 7;
    response.expire_time = 60;
    StoreLoginMethodsInCache(response);
    LoginMethodsResponse read;
    EXPECT_TRUE(GetCachedLoginMethods(read));
    clock.setUnixMicroseconds(1060LL * 1000000);
    EXPECT_FALSE(GetCachedLoginMethods(read));
    EXPECT_FALSE(GetCachedLoginMethods(read)) << "the expired cache was emptied";
}
