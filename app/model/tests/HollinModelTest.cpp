/*
 * Tests how HollinModel reads and stores its XML settings, which edition id it holds, and what it
 * falls back to when a file or the update service is missing. The fixture points id 45 at a test
 * folder, so the files the helpers write are the ones the model reads. hollin() asks the provider
 * at each call, so a test that calls restart() does not hold on to a model from before it. A read
 * may lead to a write on the global thread pool, so tests of reads wait for the pool before they
 * compare the file.
 */
#include "HollinModel.h"

#include "BrindlePartyModel.h"
#include "ModelTestSupport.h"
#include "Random.h"
#include "ServiceSettings.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

class HollinModelTest : public ModelTest
{
protected:
    HollinModelTest() { repository()->setInstallPath(45, path(QStringLiteral("hollin"))); }

    std::shared_ptr<HollinModel> hollin() { return ModelProvider::getModel<HollinModel>(); }
    QString common() const { return path(QStringLiteral("hollin/game/common_conf.xml")); }
    void writeCommon(const QByteArray &content)
    {
        QDir().mkpath(path(QStringLiteral("hollin/game")));
        QFile file(common());
        // In a helper, ASSERT leaves just the helper; the test itself goes on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray commonBytes() const
    {
        QFile file(common());
        // A missing file and an empty one look the same here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The texts of root's child elements, in order, as "name=text".
    QStringList commonElements() const
    {
        QDomDocument document;
        // With no file there are no elements and the list is empty, which matches no row's
        // expected result.
        document.setContent(commonBytes());
        QStringList elements;
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            elements << e.tagName() + "=" + e.text();
        return elements;
    }
};

// Servers 1 and 2 read as 3, and the 3 is written back; other numbers stay. lastclassic1 becomes 1
// for the exact text "4" alone. In the first row, 1 and 2 in the file turn into lastclassic1=0 and
// selectServer=3; in the "04" row the text is kept as it is, but the edition flag drops to 0.
TEST_F(HollinModelTest, SelectedServerIsReadAndStoredWithTheEditionRule)
{
    struct Case
    {
        const char *name;
        // Null and empty differ: a default-constructed QByteArray is null, and the row then starts
        // without a file.
        QByteArray file; // null: none
        const char *store;  // null: only read
        QString read;
        QStringList after;
    };
    const Case cases[] = {
        {"server-2-becomes-3", "<root><lastclassic1>1</lastclassic1><selectServer>2</selectServer></root>",
         nullptr, "3", {"lastclassic1=0", "selectServer=3"}},
        {"server-1-becomes-3", "<root><selectServer>1</selectServer></root>", nullptr, "3",
         {"selectServer=3", "lastclassic1=0"}},
        {"server-7-kept", "<root><lastclassic1>0</lastclassic1><selectServer>7</selectServer></root>",
         nullptr, "7", {"lastclassic1=0", "selectServer=7"}},
        {"store-4-is-classic", "<root><lastclassic1>0</lastclassic1><selectServer>7</selectServer></root>",
         "4", "4", {"lastclassic1=1", "selectServer=4"}},
        {"store-04-is-not", "<root><lastclassic1>1</lastclassic1><selectServer>4</selectServer></root>",
         "04", "04", {"lastclassic1=0", "selectServer=04"}},
        {"missing-element-appended", "<root><lastclassic1>0</lastclassic1></root>", "5", "5",
         {"lastclassic1=0", "selectServer=5"}},
        {"empty-elements-get-values", "<root><lastclassic1/><selectServer></selectServer></root>",
         "6", "6", {"lastclassic1=0", "selectServer=6"}},
        {"missing-file-gets-defaults-then-value", QByteArray(), "8", "8",
         {"lastclassic1=0", "selectServer=8"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the missing-file row would find the file of the row before it.
        QFile::remove(common());
        if (!c.file.isNull())
            writeCommon(c.file);
        if (c.store)
            hollin()->setSelectServer(QString::fromLatin1(c.store));
        EXPECT_EQ(hollin()->getSelectServer(), c.read);
        QThreadPool::globalInstance()->waitForDone();
        // Order counts: an element that was missing is expected after those already there, as in
        // the second row, where lastclassic1 follows selectServer.
        EXPECT_EQ(commonElements(), c.after);
    }
}

// The file is replaced whole, never rewritten in place: a reader that holds the old file still
// reads all of it, and the new one is complete.
TEST_F(HollinModelTest, StoringTheServerReplacesTheFileWhole)
{
    const QByteArray old = "<root><lastclassic1>0</lastclassic1><selectServer>7</selectServer></root>";
    writeCommon(old);
    // Opened before the store, so the handle belongs to the old file. A rewrite in place would
    // show through it as changed or cut-off content.
    QFile held(common());
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    hollin()->setSelectServer(QStringLiteral("5"));
    EXPECT_EQ(held.readAll(), old);
    EXPECT_EQ(commonElements(), (QStringList{"lastclassic1=0", "selectServer=5"}));
    EXPECT_EQ(QDir(path(QStringLiteral("hollin/game"))).entryList(QDir::Files),
              QStringList{"common_conf.xml"})
        << "no file left beside it";
}

// Unlike servers 1 and 2, which are corrected in the file, text that is no number or no XML is
// answered with 3 and left byte for byte as it was.
TEST_F(HollinModelTest, UnreadableServerReadsAsThreeWithoutARewrite)
{
    for (const QByteArray &file :
         {QByteArray("<root><selectServer>abc</selectServer></root>"),
          QByteArray("<root><selectServer> </selectServer></root>"), QByteArray("not xml")}) {
        SCOPED_TRACE(file.toStdString());
        writeCommon(file);
        EXPECT_EQ(hollin()->getSelectServer(), "3");
        // A rewrite still waiting in the pool would otherwise escape the comparison below.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(commonBytes(), file);
    }
}

TEST_F(HollinModelTest, TheClassicEditionIsRememberedAcrossStarts)
{
    EXPECT_EQ(hollin()->getCurrentGameId(), 45) << "no file";
    // Storing 4 sets lastclassic1 to 1 in the file; the running model keeps id 45, and just the
    // next start takes 58 from that flag.
    hollin()->setSelectServer(QStringLiteral("4"));
    EXPECT_EQ(hollin()->getCurrentGameId(), 45) << "not changed in memory";
    restart();
    EXPECT_EQ(hollin()->getCurrentGameId(), 58);

    // Asked with base id 45 in both editions, so a difference in the parameters comes from the
    // edition the model holds.
    const auto params = [this] { return games->getGameStartParams(45); };
    EXPECT_EQ(params(), QStringList({"--dx11", "--start=Script", "--script-args=world_classic",
                                     "--classic=1"}));
    // Unlike the stored server, this takes effect at once, with no restart.
    hollin()->setCurrentGameId(45);
    EXPECT_EQ(params(), QStringList({"--dx11", "--start=Script", "--script-args=worldv4"}));

    hollin()->setSelectServer(QStringLiteral("3"));
    restart();
    EXPECT_EQ(hollin()->getCurrentGameId(), 45);
}

// Just the base ids 45 and 131 are looked up. In the row 131, 136, 45, Hollin holds 131, which
// leads on to Brindle's 136; the switch of 45 then changes Hollin alone. In the row 58, 136, 58
// the id is no base id, so it resolves to itself and the switch changes nothing.
TEST_F(HollinModelTest, BaseIdsResolveToAndSwitchTheEditionsTheirModelsHold)
{
    // Each row sets the two models' editions, resolves the id, then switches the id's edition
    // to 77.
    struct Case
    {
        int hollin;
        int brindle;
        int id;
        int resolved;
        int hollinAfter;
        int brindleAfter;
    };
    const Case cases[] = {
        {45, 131, 45, 45, 77, 131},   {58, 131, 45, 58, 77, 131},  {131, 136, 45, 136, 77, 136},
        {58, 136, 58, 58, 58, 136},   {45, 136, 131, 136, 45, 77}, {58, 131, 131, 131, 58, 77},
        {58, 136, 136, 136, 58, 136}, {58, 136, 7, 7, 58, 136},
    };
    const auto party = ModelProvider::getModel<BrindlePartyModel>();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Hollin " << c.hollin << ", Brindle " << c.brindle << ", id " << c.id);
        // The rows share both models, so each row has to undo the 77 that an earlier one left.
        hollin()->setCurrentGameId(c.hollin);
        party->switchGameId(c.brindle);
        EXPECT_EQ(games->resolveStartGameId(c.id), c.resolved);

        // Made after switchGameId(), so that the setup's own switch is not counted.
        QSignalSpy switched(party.get(), &BrindlePartyModel::sigGameIdSwitched);
        games->switchBrindleGameId(c.id, 77);
        EXPECT_EQ(hollin()->getCurrentGameId(), c.hollinAfter);
        EXPECT_EQ(party->currentGameId(), c.brindleAfter);
        EXPECT_EQ(switched.count(), c.brindleAfter == 77 ? 1 : 0);
    }
}

TEST_F(HollinModelTest, MissingScreenFilesGetTheDefaultSizeAndExistingOnesStay)
{
    QDir().mkpath(path(QStringLiteral("hollin/game")));
    const QString regular = path(QStringLiteral("hollin/game/conf.xml"));
    const QString classic = path(QStringLiteral("hollin/game/conf_classic.xml"));
    writeFile(QStringLiteral("hollin/game/conf_classic.xml"), "<root><screen><width>800</width></screen></root>");
    hollin()->ensureScreenConfigs();
    // conf.xml did not exist, so it is made with 1920 by 1017.
    EXPECT_EQ(hollin()->readConfigValue(QStringLiteral("width"), QStringLiteral("game/conf.xml")), "1920");
    EXPECT_EQ(hollin()->readConfigValue(QStringLiteral("height"), QStringLiteral("game/conf.xml")), "1017");
    QFile file(classic);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The existing file has a width but no height, and even that gap is not filled in.
    EXPECT_EQ(file.readAll(), "<root><screen><width>800</width></screen></root>");
    EXPECT_TRUE(QFile::exists(regular));
}

TEST_F(HollinModelTest, AnUnreachableUpdateServiceNeverChoosesTheFutureExecutable)
{
    // Nothing listens on port 1 of the loopback address.
    ServiceSettings::setValue(QStringLiteral("service/hollin/host"), QStringLiteral("127.0.0.1:1"));
    // Fixes the random values the fetch may draw, so the run is the same each time.
    Util::setRandomSequence({0, 0, 0});
    // A failed fetch gives version 0, and with that the future executable must not be chosen.
    EXPECT_EQ(hollin()->fetchExeVersion(), 0);
    EXPECT_FALSE(hollin()->useFutureExecutable());
    // The sequence is set by a static call and not through the fixture, so it is emptied before
    // other tests run.
    Util::setRandomSequence({});
}

} // namespace
