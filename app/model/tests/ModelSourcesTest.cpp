// What the environment table and the web API exchange read of the models, while ModelSources
// lives: each answer from its own model, and a client's answers once the registry is closed.
#include "ModelSources.h"

#include "Installed.h"
#include "ModelTestSupport.h"
#include "Registry.h"
#include "UserSessionModel.h"
#include "VideoCardModel.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ModelSourcesTest : public ModelTest
{
protected:
    void store(const QString &key, const QVariant &value)
    {
        QDir().mkpath(QFileInfo(storeFile()).absolutePath());
        QSettings settings(storeFile(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    void signIn(const std::string &token)
    {
        UserInfo user;
        user.token = token;
        user.userId = "1";
        repository()->setTokenInfo(user);
        ModelProvider::getModel<UserSessionModel>()->loadSession();
    }

    std::shared_ptr<EnvironmentSources> environment = Installed<EnvironmentSources>::current();
    std::shared_ptr<RequestContext> context = Installed<RequestContext>::current();
};

TEST_F(ModelSourcesTest, EachAnswerComesFromItsModel)
{
    store("setting/DebugWebViewDomain", "debug.example:8443");
    store("setting/channel/channel", "steam:sub");
    store("setting/channel/innerUsage", true);
    platform::RegistryKey(platform::RegistryHive::LocalMachine, "SOFTWARE\\ZorvaGamesGuid\\setting")
        .setString("guid", "GUID-1");
    games->setPatchMd5FilePath(36, "a/b/c.txt");
    EXPECT_FALSE(context->isSignedIn());
    signIn("tok");

    EXPECT_EQ(environment->debugWebViewDomain(), "debug.example:8443");
    EXPECT_EQ(environment->language(), repository()->language());
    EXPECT_EQ(environment->machineGuid(), "GUID-1");
    EXPECT_EQ(environment->sessionToken(), "tok");
    EXPECT_EQ(environment->patchMd5FilePath(36), "a/b/c.txt");

    EXPECT_EQ(context->sessionToken(), "tok");
    EXPECT_TRUE(context->isSignedIn());
    EXPECT_EQ(context->channel(), "steam:sub");
    EXPECT_TRUE(context->channelInnerUsage());
    const auto videoCards = ModelProvider::getModel<VideoCardModel>();
    EXPECT_EQ(context->displayDevices(), videoCards->displayDevices());
    EXPECT_EQ(context->gpuDriverVersions(), videoCards->gpuDriverVersions());
}

TEST_F(ModelSourcesTest, AClosedRegistryGivesTheAnswersOfAClientWithoutModels)
{
    store("setting/channel/channel", "steam");
    signIn("tok");
    registry->clear();

    EXPECT_EQ(environment->sessionToken(), "");
    EXPECT_EQ(environment->language(), "");
    EXPECT_EQ(context->channel(), "platform");
    EXPECT_FALSE(context->isSignedIn());
    EXPECT_EQ(context->sessionToken(), "");
}

TEST(ModelSourcesLifetime, InstalledWhileTheObjectLives)
{
    {
        ModelSources sources;
        EXPECT_TRUE(
            std::dynamic_pointer_cast<ModelRequestContext>(Installed<RequestContext>::get()));
        EXPECT_TRUE(std::dynamic_pointer_cast<ModelEnvironmentSources>(
            Installed<EnvironmentSources>::get()));
    }
    EXPECT_FALSE(Installed<RequestContext>::get());
    EXPECT_FALSE(Installed<EnvironmentSources>::get());
}

} // namespace
