// The T559 title's adapter over the installed title's files, the machine facts and the roll-out.
#include "T559Model.h"

#include "FakeSystemInfoLayer.h"
#include "GameRunCatalogue.h"
#include "HexValue.h"
#include "LauncherConfig.h"
#include "ModelTestSupport.h"
#include "Random.h"
#include "T559RecommendLevel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kGiB = 1024LL * 1024 * 1024;

class T559ModelTest : public ModelTest
{
protected:
    T559ModelTest()
    {
        games->setPackages(37, true, {package("pkg"), package("pkg_low"), package("pkg_east")});
        repository()->setPkgIndex(37, "pkg");
    }
    ~T559ModelTest() override { Util::setRandomSequence({}); }

    // The package's folder, registered as its install path.
    QString packageFolder(const QString &pkg)
    {
        const QString folder = path("games/t559/" + pkg);
        QDir().mkpath(folder);
        repository()->setInstallPath(37, folder, pkg);
        return folder;
    }
    void writeIn(const QString &folder, const QString &relative, const QByteArray &content)
    {
        const QString file = QDir(folder).filePath(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }
    static QByteArray scrambled(const QByteArray &plain)
    {
        return QByteArray::fromStdString(Util::encodeHexValue(plain.toStdString(), Util::hexValueKey()));
    }
    void writePatchUrl(const QString &folder, const QString &address)
    {
        writeIn(folder, "deploy/config/config",
                scrambled("<config><other>x</other><patch_url>" + address.toUtf8()
                          + "</patch_url></config>"));
    }
    QByteArray greyTag(const QString &folder)
    {
        QFile file(QDir(folder).filePath("LocalData/grey.tag"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    T559Model model;
};

} // namespace

TEST_F(T559ModelTest, DownloadIdFollowsTheChannel)
{
    struct Case
    {
        const char *channel;
        int expected;
    } cases[] = {{"mkt-t559-neice", 69}, {"mkt-t559-hzcs", 70}, {"mkt-t559-special", 71},
                 {"platform", 69}, {nullptr, 69}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel ? c.channel : "unset");
        registry->clear();
        {
            QSettings store(storeFile(), QSettings::IniFormat);
            if (c.channel)
                store.setValue("setting/channel/channel", c.channel);
            else
                store.remove("setting/channel/channel");
        }
        restart();
        EXPECT_EQ(model.GetGameDownloadGameId(), c.expected);
    }
}

TEST_F(T559ModelTest, PatchInfoAddressRules)
{
    struct Case
    {
        const char *name;
        QString pkg;
        QString configured;
        const char *pre; // extra_patch_config.txt content, nullptr for no file
        std::string expected;
    } cases[] = {
        {"plain", "pkg", "https://h/p/a_b_c_d_e.txt", nullptr, "https://h/p/a_b_c_d_e.txt"},
        {"low, five parts", "pkg_low", "https://h/p/a_b_c_d_e.txt", nullptr,
         "https://h/p/a_b_c_d_lowlow_e.txt"},
        {"low, fewer parts", "pkg_low", "https://h/p/a_b.txt", nullptr, "https://h/p/a_b.txt_lowlow"},
        {"pre with .txt", "pkg", "https://h/p/info.txt", R"({"pre":true})", "https://h/p/info_pre.txt"},
        {"pre without a dot", "pkg", "nodot", R"({"pre":true})", "nodot_pre.txt"},
        {"pre false", "pkg", "https://h/p/info.txt", R"({"pre":false})", "https://h/p/info.txt"},
        {"pre not a boolean", "pkg", "https://h/p/info.txt", R"({"pre":"yes"})", "https://h/p/info.txt"},
        {"pre file not JSON", "pkg", "https://h/p/info.txt", "garbage", "https://h/p/info.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = packageFolder(c.pkg);
        writePatchUrl(folder, c.configured);
        QFile::remove(QDir(folder).filePath("LocalData/Patch/extra_patch_config.txt"));
        if (c.pre)
            writeIn(folder, "LocalData/Patch/extra_patch_config.txt", scrambled(c.pre));
        EXPECT_EQ(model.GetPatchInfoAddr(c.pkg), c.expected);
    }
}

TEST_F(T559ModelTest, LocalPatchMd5ComesFromTheFileNamedLikeTheAddress)
{
    LogCapture log;
    const QString folder = packageFolder("pkg");
    writePatchUrl(folder, "https://h/files/patch%20info.json");
    EXPECT_EQ(model.GetLocalPatchMD5("pkg"), "");
    EXPECT_TRUE(log.contains("GetPatchMD5: patch file is not exist"));

    writeIn(folder, "LocalData/Patch/patch info.json", "");
    EXPECT_EQ(model.GetLocalPatchMD5("pkg"), "");
    EXPECT_TRUE(log.contains("GetPatchMD5: patch file is empty"));

    writeIn(folder, "LocalData/Patch/patch info.json", scrambled(R"({"patchmd5":"abc123"})"));
    EXPECT_EQ(model.GetLocalPatchMD5("pkg"), "abc123");
    writeIn(folder, "LocalData/Patch/patch info.json", R"({"other":1})");
    EXPECT_EQ(model.GetLocalPatchMD5("pkg"), "");
    EXPECT_TRUE(log.contains("GetMD5FromData: patch file has no md5 info"));
}

TEST_F(T559ModelTest, PatchIsForcedByMd5DifferenceOrCompactionSize)
{
    const QString folder = packageFolder("pkg");
    writePatchUrl(folder, "https://h/files/info.json");
    QSignalSpy forced(&model, &T559Model::sigForcePatch);

    model.isNeedPatch("pkg", "");
    EXPECT_EQ(forced.count(), 0) << "both MD5s empty";

    writeIn(folder, "LocalData/Patch/info.json", R"({"patchmd5":"local"})");
    model.isNeedPatch("pkg", "local");
    EXPECT_EQ(forced.count(), 0);
    model.isNeedPatch("pkg", "LOCAL");
    ASSERT_EQ(forced.count(), 1) << "the comparison is case-sensitive";
    EXPECT_EQ(forced.takeFirst(), (QVariantList{37, "pkg"}));

    struct Case
    {
        const char *size;
        bool compact;
    } sizes[] = {{"6442450944", true}, {"6442450943", false}, {"-7000000000", false},
                 {"not a number", false}, {"", false}};
    for (const Case &c : sizes) {
        SCOPED_TRACE(c.size);
        writeIn(folder, "LocalData/Patch/CanCompactSize.tag", QByteArray(c.size) + "\n");
        EXPECT_EQ(model.isNeedCompatch(37), c.compact);
        model.isNeedPatch("pkg", "local");
        EXPECT_EQ(forced.count(), c.compact ? 1 : 0) << "a compaction forces a patch whatever the MD5s";
        forced.clear();
    }
}

TEST_F(T559ModelTest, EngineTagIsConsumedOnceAndDx12CountNeedsFive)
{
    const QString folder = packageFolder("pkg");
    EXPECT_FALSE(model.hasEngineUpdateTag());
    writeIn(folder, "LocalData/engine_update.tag", "");
    QFile::setPermissions(QDir(folder).filePath("LocalData/engine_update.tag"), QFileDevice::ReadOwner);
    EXPECT_TRUE(model.hasEngineUpdateTag());
    EXPECT_FALSE(model.hasEngineUpdateTag());

    EXPECT_FALSE(model.IsDX12Crash());
    writeIn(folder, "LocalData/dx12_crash_info.tag", "4\n");
    EXPECT_FALSE(model.IsDX12Crash());
    writeIn(folder, "LocalData/dx12_crash_info.tag", "5\nmore\n");
    EXPECT_TRUE(model.IsDX12Crash());
    model.RemoveDX12CrashTag();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("LocalData/dx12_crash_info.tag")));
    EXPECT_FALSE(model.IsDX12Crash());
}

TEST(T559MacAddress, AdaptersWithAnAddressInOrderWithoutLoopback)
{
    AdapterInfo loopback{QNetworkInterface::Loopback, "00:00:00:00:00:00", {}};
    AdapterInfo wired{QNetworkInterface::Ethernet, "3c:7c:3f:1a:2b:0d", {}};
    AdapterInfo tunnel{QNetworkInterface::Virtual, "", {}};
    AdapterInfo wireless{QNetworkInterface::Wifi, "A4:C3:F0:85:11:E2", {}};
    EXPECT_EQ(t559MacAddressText({loopback, wired, tunnel, wireless}),
              "3C-7C-3F-1A-2B-0D;A4-C3-F0-85-11-E2");
    EXPECT_EQ(t559MacAddressText({loopback}), "");
}

TEST_F(T559ModelTest, PackageTablesHoldTheDefaultsBeforeAnyConfiguration)
{
    EXPECT_EQ(model.getDownloadPackageKeys(),
              (QStringList{"pkg", "pkg_east", "pkg_west", "pkg_south", "pkg_north"}));
    EXPECT_EQ(model.getOptionalPackageKeys(), (QStringList{"waiguan", "cutscene", "pvp", "pve"}));
    const auto names = model.getPackageNameTable();
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(names.at("pkg"), "基础资源");
    EXPECT_EQ(names.at("pkg_north"), "北境");
    EXPECT_EQ(names.at("pve"), "冒险");
}

// ---- recommended level ----

namespace {

platform::GraphicsCard gpu(const QString &name, qint64 videoMemory, int vendor = 0x10de,
                           const QString &dacType = {})
{
    platform::GraphicsCard card;
    card.name = name;
    card.isPci = true;
    card.vendorId = vendor;
    card.videoMemoryBytes = videoMemory;
    card.adapterDacType = dacType;
    return card;
}

} // namespace

TEST_F(T559ModelTest, RecommendedLevelTable)
{
    const QString table = writeFile(
        "dev.bin", scrambled("acme fast 9000,2,1\r\nacme mid 500,1,0\nacme short row,2\n"
                             "acme zero 10,0,0\nacme bad,x,y\n"));
    const QString empty = writeFile("empty.bin", "");
    struct Case
    {
        const char *name;
        QString tablePath;
        QString card;
        qint64 videoMemory;
        int vendor;
        QString dacType;
        qint64 memory; // 0: unreadable
        bool battery;
        int expected;
    } cases[] = {
        {"no table: 1 even with little memory", empty, "Acme Fast 9000", 8 * kGiB, 0x10de, {}, 4 * kGiB, false, 1},
        {"missing table", path("none.bin"), "Acme Fast 9000", 8 * kGiB, 0x10de, {}, 4 * kGiB, false, 1},
        {"desktop row", table, "Acme Fast 9000", 0, 0x10de, {}, 16 * kGiB, false, 2},
        {"laptop row", table, "Acme Fast 9000", 0, 0x10de, {}, 16 * kGiB, true, 1},
        {"matched 1 with little memory", table, "Acme Mid 500", 0, 0x10de, {}, 8 * kGiB, false, 0},
        {"matched 2 with little memory stays", table, "Acme Fast 9000", 0, 0x10de, {}, 8 * kGiB, false, 2},
        {"matched 0 stays", table, "Acme Zero 10", 8 * kGiB, 0x10de, {}, 16 * kGiB, false, 0},
        {"not a number reads 0", table, "Acme Bad", 8 * kGiB, 0x10de, {}, 16 * kGiB, false, 0},
        {"two fields never match", table, "Acme Short Row", 8 * kGiB, 0x10de, {}, 16 * kGiB, false, 1},
        {"unlisted, enough of all", table, "Acme Other", 8 * kGiB, 0x10de, {}, 16 * kGiB, false, 1},
        {"unlisted, 12 GiB exactly", table, "Acme Other", 5 * kGiB, 0x10de, {}, 12 * kGiB, false, 1},
        {"unlisted, 8 GiB memory", table, "Acme Other", 8 * kGiB, 0x10de, {}, 8 * kGiB, false, 0},
        {"unlisted, 4 GiB video memory", table, "Acme Other", 4 * kGiB, 0x10de, {}, 16 * kGiB, false, 0},
        {"unlisted, unknown video memory", table, "Acme Other", 0, 0x10de, {}, 16 * kGiB, false, 0},
        {"unlisted, memory unreadable", table, "Acme Other", 8 * kGiB, 0x10de, {}, 0, false, 0},
        {"unlisted internal NVIDIA controller", table, "Acme Other", 8 * kGiB, 0x10de, "Internal", 16 * kGiB, false, 0},
        {"internal DAC of another vendor", table, "Acme Other", 8 * kGiB, 0x1002, "Internal", 16 * kGiB, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
        layer->setCards(QList<platform::GraphicsCard>{gpu(c.card, c.videoMemory, c.vendor, c.dacType)});
        if (c.memory)
            layer->setMemory(platform::MemoryInfo{c.memory, c.memory / 2});
        if (c.battery)
            layer->setPowerSupplies({platform::PowerSupply{"Battery", "System"}});
        T559RecommendLevel level(c.tablePath, layer);
        EXPECT_EQ(level.level(false), c.expected);
    }
}

TEST_F(T559ModelTest, RecommendedLevelIsKeptAndAForcedCallRunsOverTheKeptValue)
{
    const QString table = writeFile("dev.bin", scrambled("acme fast 9000,2,1\n"));
    auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
    layer->setCards(QList<platform::GraphicsCard>{gpu("Acme Fast 9000", 0)});
    layer->setMemory(platform::MemoryInfo{16 * kGiB, 0});
    T559RecommendLevel level(table, layer);
    EXPECT_EQ(level.level(false), 2);

    layer->setCards(QList<platform::GraphicsCard>{gpu("Acme Other", 8 * kGiB)});
    layer->setMemory(platform::MemoryInfo{4 * kGiB, 0});
    EXPECT_EQ(level.level(false), 2) << "a second call reads nothing";
    EXPECT_EQ(level.level(true), 2) << "no match keeps the level found before";
}

TEST(T559ShippedTable, DecodesToRowsOfThreeFields)
{
    initGameRunResources();
    QFile file(":/config/config/37/dev.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    ASSERT_TRUE(content.startsWith("HEX_"));
    const QString plain = QString::fromStdString(Util::decodeHexValue(content.toStdString()));
    const QStringList rows = plain.trimmed().split('\n');
    EXPECT_GT(rows.size(), 10);
    for (const QString &row : rows) {
        SCOPED_TRACE(row.toStdString());
        EXPECT_GE(row.split(',').size(), 3);
        EXPECT_EQ(row.section(',', 0, -3), row.section(',', 0, -3).toLower());
    }
}

// ---- staged roll-out ----

TEST_F(T559ModelTest, GreyDecisions)
{
    const QString folder = packageFolder("pkg");
    const auto decide = [&](std::vector<int> table, bool useGrey, int pcLevel, const char *stored,
                            std::vector<std::int64_t> draws, bool force) {
        T559Model fresh;
        fresh.applyGreyControl(useGrey, std::move(table));
        writeIn(folder, "LocalData/pc_level.tag", QByteArray::number(pcLevel) + "\n");
        QFile::remove(QDir(folder).filePath("LocalData/grey.tag"));
        if (stored)
            writeIn(folder, "LocalData/grey.tag", stored);
        Util::setRandomSequence(std::move(draws));
        return fresh.IsGrey("pkg", force);
    };
    struct Case
    {
        const char *name;
        std::vector<int> table;
        bool useGrey;
        int pcLevel;
        const char *stored;
        std::vector<std::int64_t> draws;
        bool force;
        bool expected;
        QByteArray tag;
    } cases[] = {
        {"100 at level 2", {0, 30, 100}, true, 2, nullptr, {}, false, true, "100\n1"},
        {"0 at level 0 deletes the file", {0, 30, 100}, true, 0, "30\n1", {}, false, false, "<none>"},
        {"stored (30, in) draws nothing", {0, 30, 100}, true, 1, "30\n1", {99}, false, true, "30\n1"},
        {"30 to 50, out, drawn in", {0, 50}, true, 1, "30\n0", {10}, false, true, "50\n1"},
        {"30 to 50, out, drawn out", {0, 50}, true, 1, "30\n0", {70}, false, false, "50\n0"},
        {"30 to 50, in stays in", {0, 50}, true, 1, "30\n1", {70}, false, true, "50\n1"},
        {"forced redraw", {0, 30}, true, 1, "30\n0", {5}, true, true, "30\n1"},
        {"use_grey false writes 0", {100}, false, 0, "100\n1", {}, false, false, "100\n0"},
        {"stored 250 reads as 100", {0, 100}, true, 1, "250\n1", {}, false, true, "250\n1"},
        {"stored -5 reads as 0", {0, 0}, true, 1, "-5\n1", {}, false, true, "-5\n1"},
        {"level outside the table gives 0", {0, 100}, true, 7, "100\n1", {}, false, false, "<none>"},
        {"negative level gives 0", {100}, true, -1, nullptr, {}, false, false, "<none>"},
        {"empty table gives 0", {}, true, 0, nullptr, {}, false, false, "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decide(c.table, c.useGrey, c.pcLevel, c.stored, c.draws, c.force), c.expected);
        EXPECT_EQ(greyTag(folder), c.tag);
    }
}

TEST_F(T559ModelTest, ForcedDecisionRemovesTheCrashFlagAndTheStoredStateIsReadFromThePackageAsked)
{
    const QString current = packageFolder("pkg");
    const QString east = packageFolder("pkg_east");
    writeIn(east, "LocalData/pc_level.tag", "1\n");
    writeIn(east, "LocalData/grey.tag", "30\n1");
    {
        QSettings store(storeFile(), QSettings::IniFormat);
        store.setValue("game/37/pkg_east/CrashFlag", true);
    }
    restart();
    model.applyGreyControl(true, {0, 30});
    Util::setRandomSequence({99});
    EXPECT_TRUE(model.IsGrey("pkg_east", false)) << "the stored (30, in) of the package, no draw";
    EXPECT_EQ(greyTag(east), "30\n1");
    EXPECT_EQ(greyTag(current), "<none>");

    Util::setRandomSequence({99});
    EXPECT_TRUE(model.IsGrey("pkg_east", true)) << "a forced draw that misses keeps a client that is in";
    repository()->uninit();
    EXPECT_FALSE(freshSettings()->contains("game/37/pkg_east/CrashFlag"));
}
