// The client's engine factory as the owning models reach it: through the installed factory and
// AbstractDownloader only.
#include "AriaDownloader.h"
#include "B27Downloader.h"
#include "B27FirstPackageDownloader.h"
#include "B27RepairDownloader.h"
#include "ClientDownloaderFactory.h"
#include "CommonDownloader.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// The installed factory is shared by the whole process, so TearDown takes it out again and later
// tests do not inherit it.
class ClientDownloaderFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { DownloaderFactory::install(std::make_unique<ClientDownloaderFactory>()); }
    void TearDown() override { DownloaderFactory::install(nullptr); }

    // Dereferences the installed factory without a check, so it may be called only between SetUp
    // and TearDown.
    const DownloaderFactory &factory() const { return *DownloaderFactory::installed(); }

    // Parent of the engines made here. QObject deletes its children, so the tests never delete an
    // engine; this happens when the fixture is destroyed, after TearDown.
    QObject owner;
};

TEST_F(ClientDownloaderFactoryTest, MakesEachDownloaderProgramVariant)
{
    using Variant = DownloaderFactory::FRVariant;
    struct Case
    {
        const char *name;
        Variant variant;
        const std::type_info &kind;
    };
    const Case cases[] = {
        {"update", Variant::Update, typeid(B27Downloader)},
        {"first package", Variant::FirstPackage, typeid(B27FirstPackageDownloader)},
        {"repair", Variant::Repair, typeid(B27RepairDownloader)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloaderFactory::FRJob job;
        job.gameId = 5;
        AbstractDownloader *engine = factory().createFRDownloader(c.variant, job, &owner);
        ASSERT_NE(engine, nullptr);
        // typeid on the dereferenced pointer gives the object's exact dynamic type. A cast would
        // also accept a subclass, and so could miss one variant's engine being returned for
        // another.
        EXPECT_EQ(typeid(*engine), c.kind);
        EXPECT_EQ(engine->parent(), &owner);
        // The factory only builds the engine; starting it is left to the caller.
        EXPECT_FALSE(engine->isStarted());
    }
}

TEST_F(ClientDownloaderFactoryTest, MakesTheAria2EngineWithItsJob)
{
    DownloaderFactory::AriaJob job;
    job.gameId = 52;
    job.path = QStringLiteral("/games/52");
    job.downloadLinks.insert(QStringLiteral("a"), AriaFileTask{"https://cdn/a", {}, {}, "a", 10});
    job.rpcPort = 20001;
    job.totalSize = 1234;

    AbstractDownloader *engine = factory().createAriaDownloader(job, &owner);
    // The factory hands out the abstract type, so the cast both proves which engine was made and
    // gives access to m_totalSize. It yields null for any other type, hence the assertion before
    // the first use.
    auto *aria = qobject_cast<AriaDownloader *>(engine);
    ASSERT_NE(aria, nullptr);
    EXPECT_EQ(aria->parent(), &owner);
    EXPECT_EQ(aria->m_totalSize, 1234);
    EXPECT_FALSE(aria->isStarted());
}

TEST_F(ClientDownloaderFactoryTest, MakesThePatcherEngineInItsMode)
{
    using Mode = DownloaderFactory::PatcherMode;
    struct Case
    {
        const char *name;
        Mode mode;
        bool checkRun;
    };
    // One engine class serves all four modes, so the type cannot tell them apart; isCheckRun is
    // what shows that the mode arrived. It is true for the two checking modes and false for Update
    // and Compact, which makes a mix-up between the groups visible.
    const Case cases[] = {
        {"update", Mode::Update, false},
        {"only check", Mode::OnlyCheck, true},
        {"check", Mode::Check, true},
        {"compact", Mode::Compact, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloaderFactory::PatcherJob job;
        job.gameId = 36;
        job.path = QStringLiteral("/games/36");
        job.mode = c.mode;
        AbstractDownloader *engine = factory().createPatcherDownloader(job, &owner);
        // Unlike the typeid comparison above, this also accepts a class derived from
        // CommonDownloader.
        ASSERT_NE(qobject_cast<CommonDownloader *>(engine), nullptr);
        EXPECT_EQ(engine->parent(), &owner);
        EXPECT_EQ(engine->isCheckRun(), c.checkRun);
    }
}

} // namespace
