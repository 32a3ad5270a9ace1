// The core's init takes the embedded skin when none is set and writes the interface sounds from
// it into the data folder.
#include "FormTestSupport.h"

#include "LogPipe.h"
#include "Sandbox.h"
#include "fake_game.h"
#include "skin_source.h"
#include "tolv_imp.h"
#include "tolv_skin.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CoreSkinTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        Tolv_DuiLib::SkinSource::Current().Clear();
        ASSERT_TRUE(QDir().mkpath(path("data")));
        m_core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
    }
    void TearDown() override
    {
        if (m_log)
            m_log->lines();
        m_log.reset();
        m_core.Release();
        formtest::Drain(); // what the core posted to this thread runs while the game exists
        Tolv_DuiLib::SkinSource::Current().Clear();
    }
    // Init sets up the logger; the test reads it back from then on.
    bool InitCore()
    {
        const bool done = m_core.Init("123", "udid-1", "channel", "reserved", "jf", &m_game, 0);
        m_log = std::make_unique<LogPipe>(16);
        return done;
    }

    CTolvImp &m_core = CTolvImp::GetInstance();
    FakeGame m_game;
    std::unique_ptr<LogPipe> m_log;
};

TEST_F(CoreSkinTest, InitTakesTheEmbeddedSkinAndWritesTheSounds)
{
    ASSERT_TRUE(InitCore());
    Tolv_DuiLib::SkinSource &skin = Tolv_DuiLib::SkinSource::Current();
    ASSERT_TRUE(skin.Exists(QStringLiteral("version.txt")));
    for (const char *name : {"UI_Alert.wav", "UI_Click.wav"}) {
        SCOPED_TRACE(name);
        QFile file(path("data/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), *skin.Read(QStringLiteral("audio/") + name));
    }
}

TEST_F(CoreSkinTest, SkinSetBeforeInitIsKept)
{
    formtest::ScopedFixtureSkin own({{"version.txt", "own"}, {"layout/x.xml", "<Window/>"}});
    ASSERT_TRUE(InitCore());
    EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("layout/x.xml")));
    EXPECT_FALSE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("layout/toast.xml")));
}

} // namespace
