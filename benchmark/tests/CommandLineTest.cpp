// The command line: the rebuilt line and the forms it selects.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace benchmark;

namespace {

struct LineCase
{
    const char *name;
    std::string line;
    Form form;
    std::string options;
    std::string directory;
    std::string fileList;
    std::string basicInfo;
    std::uint32_t parentPid;
};

} // namespace

TEST(CommandLine, FormsAndPartsFollowTheShapeOfTheLine)
{
    const LineCase cases[] = {
        {"directory with one backslash", R"("C:\b.exe" x "D:\game\")", Form::Benchmark, "x",
         R"(D:\game/)", "", "", 0},
        {"directory with two slashes names the same file", R"("C:\b.exe" x "D:\game//")",
         Form::Benchmark, "x", R"(D:\game/)", "", "", 0},
        {"linux directory with slashes", R"("/opt/b" run "/tmp/g///")", Form::Benchmark, "run",
         "/tmp/g/", "", "", 0},
        {"root directory", R"("/opt/b" run "/")", Form::Benchmark, "run", "/", "", "", 0},
        {"report with a parent", R"("/opt/b" zipdel "/a.log|/b.log" info 4242)", Form::Report,
         "zipdel", "", "/a.log|/b.log", "info", 4242},
        {"report without a parent", R"("/opt/b" del "/a.log" info)", Form::Report, "del", "",
         "/a.log", "info", 0},
        {"report with extra blanks", R"("/opt/b"   ren   "/a.log"    info    77)", Form::Report,
         "ren", "", "/a.log", "info", 77},
        {"only blanks after the fourth quote", R"("/opt/b" zip "/a.log"   )", Form::Report, "zip",
         "", "/a.log", "", 0},
        {"two quotes", R"("/opt/b" run)", Form::None, "", "", "", "", 0},
        {"five quotes", R"("/opt/b" run "/tmp/"" )", Form::None, "", "", "", "", 0},
        {"unquoted program path", R"(/opt/b run "/tmp/g")", Form::None, "", "", "", "", 0},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine parsed = parseCommandLine(c.line);
        EXPECT_EQ(parsed.form, c.form);
        EXPECT_EQ(parsed.options, c.options);
        EXPECT_EQ(parsed.directory, c.directory);
        EXPECT_EQ(parsed.fileList, c.fileList);
        EXPECT_EQ(parsed.basicInfo, c.basicInfo);
        EXPECT_EQ(parsed.parentPid, c.parentPid);
    }
}

TEST(CommandLine, ArgumentsAreRebuiltIntoTheWindowsLine)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> argv;
        std::string line;
        Form form;
    };
    const Case cases[] = {
        {"benchmark form",
         {"/opt/b", "run", "/tmp/g"},
         R"("/opt/b" run "/tmp/g")",
         Form::Benchmark},
        {"report form",
         {"/opt/b", "zip", "/a|/b", "info", "12"},
         R"("/opt/b" zip "/a|/b" info 12)",
         Form::Report},
        {"directory with a blank",
         {"/opt/b", "run", "/tmp/my game/"},
         R"("/opt/b" run "/tmp/my game/")",
         Form::Benchmark},
        {"program only", {"/opt/b"}, R"("/opt/b")", Form::None},
        {"argument holding a quote",
         {"/opt/b", "r\"un", "/tmp/g"},
         R"("/opt/b" r"un "/tmp/g")",
         Form::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = rebuildCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(parseCommandLine(line).form, c.form);
    }
}
