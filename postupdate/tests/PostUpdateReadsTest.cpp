// The post-update program's registry and its reads of the client's settings store.
#include "core/AppEnvironment.h"
#include "core/KivPostUpdateApplication.h"
#include "core/LogicRequest.h"
#include "model/RepositoryModel.h"

#include "JsonCodec.h"
#include "Registry.h"
#include "SandboxHome.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using postupdate::AppEnvironment;
using postupdate::KivPostUpdateApplication;
using postupdate::RepositoryModel;

class PostUpdateReadsTest : public SandboxHomeTest
{
protected:
    // The environment is one instance shared by the tests of this process, so it is loaded again
    // once the sandbox is set up.
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        AppEnvironment::reload();
    }

    // Writes the values, then opens the registry that reads them.
    void store(const std::vector<std::pair<QString, QVariant>> &values)
    {
        settings::SettingsStore settings;
        for (const auto &[key, value] : values)
            settings.setValue(key, value);
        settings.sync();
        // A new registry for each call, so that a model made for earlier values is not handed out
        // again.
        models = std::make_unique<ModelProvider>(&KivPostUpdateApplication::createModel);
    }

    std::unique_ptr<ModelProvider> models;
};

// The ids 0 to 3 are the kModelId values of the four models. Asking twice gives the same object,
// and an id outside the range gives null. After clear() even an id that worked before gives null:
// the registry does not start making models again.
TEST_F(PostUpdateReadsTest, TheRegistryMakesEachOfItsFourModelsOnceAndNothingAfterClear)
{
    store({});
    for (int id = 0; id <= 3; ++id) {
        SCOPED_TRACE(id);
        const auto first = models->getModel(id);
        ASSERT_TRUE(first);
        EXPECT_EQ(models->getModel(id), first);
    }
    EXPECT_FALSE(models->getModel(4));
    EXPECT_FALSE(models->getModel(-1));
    models->clear();
    for (int id = 0; id <= 4; ++id)
        EXPECT_FALSE(models->getModel(id)) << id;
}

TEST_F(PostUpdateReadsTest, InstalledGamesAreTheGroupsWithAVersion)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<QString, QVariant>> values;
        QList<int> expected;
    };
    // A single non-empty version text is enough, and an install path alone is not. "game/abc/x"
    // counts as id 0, which is listed only when "game/0" has a version: the third case gives 7
    // alone, the fourth 0 and 7.
    const std::vector<Case> cases = {
        {"only a download version", {{"game/12/DownloadVersionCode", "1.0"}}, {12}},
        {"empty versions with an install path",
         {{"game/13/InstallPath", "/games/13"},
          {"game/13/VersionCode", ""},
          {"game/13/UpdateVersionCode", ""}},
         {}},
        {"a non-digit key without game 0", {{"game/abc/x", "1"}, {"game/7/VersionCode", "2"}}, {7}},
        {"a non-digit key with game 0",
         {{"game/abc/x", "1"}, {"game/0/UpdateVersionCode", "3"}, {"game/7/VersionCode", "2"}},
         {0, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives a case, so the games of the case before are removed first.
        settings::SettingsStore().remove(QStringLiteral("game"));
        store(c.values);
        EXPECT_EQ(ModelProvider::getModel<RepositoryModel>()->gameIds(), c.expected);
    }
}

TEST_F(PostUpdateReadsTest, TheHeadersReadTheInstallerVersionAndTheChannelWithTheirDefaults)
{
    store({});
    nlohmann::json headers = postupdate::getCommonHeaders();
    // "cv" is "w" followed by the installer version, so without a stored version only the letter
    // is left.
    EXPECT_EQ(headers["cv"], "w");
    EXPECT_EQ(headers["channel"], "platform");
    EXPECT_EQ(headers["is-preview"], "1");
    EXPECT_FALSE(headers.contains("Cookie"));
    // The second call adds both values and opens a new registry, and the headers built after it
    // follow the store.
    store({{"upgrade/installerVersion", "1.18.41.0"}, {"setting/channel/channel", "store"}});
    headers = postupdate::getCommonHeaders();
    EXPECT_EQ(headers["cv"], "w1.18.41.0");
    EXPECT_EQ(headers["channel"], "store");
}

TEST_F(PostUpdateReadsTest, TheCookieCarriesTheSealedOrThePlainTokenAndIsEmptyWithout)
{
    UserInfo user;
    user.token = "sealed-token";
    const auto sealed = settings::encodeToken(user, ZG_ORIGIN("test"));
    ASSERT_TRUE(sealed);
    struct Case
    {
        const char *name;
        QVariant stored;
        std::string cookie;
    };
    // The sealed and the plain Base64 form must lead to the same kind of cookie. Without a token
    // the name "sid=" is still there, with nothing after it.
    const std::vector<Case> cases = {
        {"sealed", *sealed, "sid=sealed-token"},
        {"plain, of earlier versions", QByteArray(R"({"token":"plain-token"})").toBase64(),
         "sid=plain-token"},
        {"none", QVariant(), "sid="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings::SettingsStore().remove(QStringLiteral("data/token"));
        // An invalid QVariant stands for no token: no key is written at all, which differs from
        // storing an empty value.
        store(c.stored.isValid()
                  ? std::vector<std::pair<QString, QVariant>>{{"data/token", c.stored}}
                  : std::vector<std::pair<QString, QVariant>>{});
        EXPECT_EQ(AppEnvironment::instance().sessionCookie(), c.cookie);
    }
}

TEST_F(PostUpdateReadsTest, TheDeviceIdIsTheStoredGuidAndNeverMadeUp)
{
    const QString key = QStringLiteral("SOFTWARE\\ZorvaGamesGuid\\setting");
    store({});
    EXPECT_EQ(AppEnvironment::instance().deviceId(), "");
    // Asking for the id must not create the registry key as a side effect.
    EXPECT_FALSE(platform::RegistryKey(platform::RegistryHive::LocalMachine, key).exists());
    platform::RegistryKey(platform::RegistryHive::LocalMachine, key)
        .setString(QStringLiteral("guid"), QStringLiteral("5d1e-guid"));
    // The same instance now gives the stored text, so the empty answer from before was not kept.
    EXPECT_EQ(AppEnvironment::instance().deviceId(), "5d1e-guid");
}

} // namespace
