// The skin a game offers: a folder or a ZIP file whose "version.txt" holds 45, else the built-in
// skin, with the check's text and code kept for the "load_skin" record.
#include "CoreHarness.h"
#include "KitTestSupport.h"
#include "skin_check.h"
#include "skin_source.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class SkinCheckTest : public SandboxTest
{
protected:
    std::string folder(const QByteArray &version)
    {
        const QString dir = path(QStringLiteral("skin%1").arg(++m_made));
        kittest::WriteFolder(dir, {{QStringLiteral("version.txt"), version}});
        return dir.toStdString();
    }
    std::string zip(const QString &name, const QByteArray &version)
    {
        const QString file = path(QStringLiteral("skin%1.zip").arg(++m_made));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kittest::ZipWithBackslashes({{name, version}}));
        return file.toStdString();
    }

private:
    int m_made = 0;
};

} // namespace

TEST_F(SkinCheckTest, AFolderPassesWithVersion45)
{
    struct Row
    {
        QByteArray version;
        bool passed;
        int code;
    } const rows[] = {
        {"45", true, 0}, {"45\n", true, 0}, {"045", true, 0}, {" +45x", true, 0},
        {"44", false, 3}, {"abc", false, 3}, {"4294967341", false, 3}, {"", false, 3},
    };
    for (const Row &row : rows) {
        const SkinCheck check = CheckSkinVersion(1, folder(row.version));
        EXPECT_EQ(check.passed, row.passed) << row.version.toStdString();
        EXPECT_EQ(check.code, row.code) << row.version.toStdString();
        EXPECT_EQ(check.version, row.version.toStdString());
    }
}

TEST_F(SkinCheckTest, TheCheckTextSaysLineByLineWhy)
{
    const std::string skin = folder("44");
    EXPECT_EQ(CheckSkinVersion(1, skin).text,
              "call CheckSkinVersion, type[1] resPath[" + skin + "]\n"
              "check failed: version not equal SKILL_VERSION: version[44] SKIN_VERSION[45]\n");
    EXPECT_EQ(CheckSkinVersion(1, skin + "/").text,
              "call CheckSkinVersion, type[1] resPath[" + skin + "/]\n"
              "check failed: version not equal SKILL_VERSION: version[44] SKIN_VERSION[45]\n")
        << "no separator is doubled";
    EXPECT_EQ(CheckSkinVersion(1, skin + "\\").text,
              "call CheckSkinVersion, type[1] resPath[" + skin + "\\]\n"
              "check failed: file path not exist: path[" + skin + "\\version.txt]\n");
    const std::string missing = path("none").toStdString();
    EXPECT_EQ(CheckSkinVersion(1, missing).text,
              "call CheckSkinVersion, type[1] resPath[" + missing + "]\n"
              "check failed: file path not exist: path[" + missing + "/version.txt]\n");
    const SkinCheck empty = CheckSkinVersion(1, "");
    EXPECT_EQ(empty.text, "call CheckSkinVersion, type[1] resPath[]\ncheck failed: resPath.length = 0\n");
    EXPECT_EQ(empty.code, 4);
    const SkinCheck other = CheckSkinVersion(3, "x");
    EXPECT_EQ(other.text, "call CheckSkinVersion, type[3] resPath[x]\ncheck failed: type not supported\n");
    EXPECT_EQ(other.code, -1);
    EXPECT_FALSE(other.passed);

    const std::string zipped = zip(QStringLiteral("version.txt"), "45");
    EXPECT_EQ(CheckSkinVersion(2, zipped).text,
              "call CheckSkinVersion, type[2] resPath[" + zipped + "]\ncurrent path is :"
                  + QDir::currentPath().toStdString() + "\ncheck ZIP_FILE_PATH passed\n");
}

TEST_F(SkinCheckTest, AZipNeedsAVersionItemOfOneByteTo4MiB)
{
    struct Row
    {
        const char *name;
        QString item;
        QByteArray version;
        bool passed;
        int code;
        const char *line;
    } const rows[] = {
        {"plain", QStringLiteral("version.txt"), "45\n", true, 0, "check ZIP_FILE_PATH passed"},
        {"name case ignored", QStringLiteral("VERSION.TXT"), "45", true, 0, "check ZIP_FILE_PATH passed"},
        {"other version", QStringLiteral("version.txt"), "46", false, 3,
         "check failed: zip file version not valid: [46] [45]"},
        {"letters", QStringLiteral("version.txt"), "v45", false, 3,
         "check failed: zip file version not valid: [0] [45]"},
        {"empty", QStringLiteral("version.txt"), "", false, 4,
         "check failed: zip item file size not valid: [0]"},
        {"over 4 MiB", QStringLiteral("version.txt"), QByteArray("45") + QByteArray(4194303, ' '),
         false, 4, "check failed: zip item file size not valid: [4194305]"},
        {"no item", QStringLiteral("other.txt"), "45", false, 4,
         "check failed: find file[version.txt] in zip failed"},
    };
    for (const Row &row : rows) {
        const SkinCheck check = CheckSkinVersion(2, zip(row.item, row.version));
        EXPECT_EQ(check.passed, row.passed) << row.name;
        EXPECT_EQ(check.code, row.code) << row.name;
        EXPECT_NE(check.text.find(std::string(row.line) + "\n"), std::string::npos)
            << row.name << ": " << check.text;
    }
    const std::string notZip = path("not.zip").toStdString();
    QFile out(QString::fromStdString(notZip));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a zip");
    out.close();
    EXPECT_NE(CheckSkinVersion(2, notZip).text.find("check failed: OpenZip failed\n"), std::string::npos);
    EXPECT_NE(CheckSkinVersion(2, notZip + "x").text.find("check failed: zip file path not exist"),
              std::string::npos);
}

TEST_F(CoreTest, SetResPathKeepsTheChoiceAndFallsBackToTheBuiltInSkin)
{
    QDir().mkpath(path("skin"));
    kittest::WriteFolder(path("skin"), {{QStringLiteral("version.txt"), "45"},
                                        {QStringLiteral("layout/mark.xml"), "<Window/>"}});
    core.SetResPath(1, path("skin").toUtf8().constData());
    EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("layout/mark.xml")));
    CTolvImp::SkinSelection chosen = core.GetSkinSelection();
    EXPECT_EQ(chosen.type, 1);
    EXPECT_EQ(chosen.version, "45");
    EXPECT_TRUE(chosen.loaded);
    EXPECT_EQ(chosen.log, "--- game call SetResPath. params : type[1] resPath[" + path("skin").toStdString()
                              + "]\n[2] SetResourcePath :" + path("skin").toStdString() + "\n");

    kittest::WriteFolder(path("skin"), {{QStringLiteral("version.txt"), "44"}});
    core.SetResPath(1, path("skin").toUtf8().constData());
    chosen = core.GetSkinSelection();
    EXPECT_FALSE(chosen.loaded);
    EXPECT_EQ(chosen.code, 3);
    EXPECT_NE(chosen.log.find("[1] set default skin\n"), std::string::npos);
    EXPECT_FALSE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("layout/mark.xml")))
        << "the built-in skin";
    EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("version.txt")));

    core.SetResPath(3, nullptr);
    chosen = core.GetSkinSelection();
    EXPECT_EQ(chosen.code, -1);
    EXPECT_EQ(chosen.log, "--- game call SetResPath. params : type[3] resPath[]\nSetResPath type not support\n");

    // init records the choice (its requests may record "server_api" before it)
    ASSERT_TRUE(init(&game));
    const auto skinRecord = [&]() -> std::string {
        for (const SlotCall &call : game.callsOf(25)) {
            if (call.arguments.size() > 1 && call.arguments[0] == "load_skin")
                return call.arguments[1];
        }
        return {};
    };
    ASSERT_TRUE(pump([&] { return !skinRecord().empty(); }));
    const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(skinRecord())).object();
    EXPECT_EQ(record.value("result").toString(), "fail");
    EXPECT_EQ(record.value("version").toString(), "45");
    EXPECT_EQ(record.value("type").toString(), "3");
    EXPECT_EQ(record.value("code").toInt(), -1);
    core.SetResPath(0, "");
    EXPECT_EQ(core.GetSkinSelection().log, "--- game call SetResPath. params : type[0] resPath[]\n[0] set default skin\n");
    EXPECT_TRUE(logged("[0] set default skin")) << "logged once the core is initialised";
}
