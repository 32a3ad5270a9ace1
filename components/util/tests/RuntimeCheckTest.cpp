#include "RuntimeCheck.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <tuple>

namespace {

// The folder this process loaded libstdc++ from.
QString runtimeFolder()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void *>(&std::terminate), &info);
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

auto fields(const Util::FileVersion &v)
{
    return std::make_tuple(v.major, v.minor, v.build, v.revision);
}

using RuntimeCheck = SandboxTest;

TEST_F(RuntimeCheck, FileVersionFromTheRealFileName)
{
    writeFile("libgame.so.6.0.30", "x");
    writeFile("libfour.so.1.2.3.4", "x");
    writeFile("libone.so.2", "x");
    writeFile("libfive.so.1.2.3.4.5", "x");
    writeFile("libwide.so.70000", "x");
    writeFile("libword.so.6.a", "x");
    writeFile("libplain.so", "x");
    writeFile("libempty.so.", "x");
    QFile::link(path("libgame.so.6.0.30"), path("libgame.so.6"));
    QFile::link(path("missing.so.1.0"), path("libdangling.so.1"));

    struct Case
    {
        const char *name;
        QString folder;
        QString file;
        bool ok;
        std::tuple<int, int, int, int> version;
    };
    const Case cases[] = {
        {"link-followed", path(), "libgame.so.6", true, {6, 0, 30, 0}},
        {"real-file", path(), "libgame.so.6.0.30", true, {6, 0, 30, 0}},
        {"four-numbers", path(), "libfour.so.1.2.3.4", true, {1, 2, 3, 4}},
        {"one-number", path(), "libone.so.2", true, {2, 0, 0, 0}},
        {"five-numbers", path(), "libfive.so.1.2.3.4.5", false, {}},
        {"above-16-bits", path(), "libwide.so.70000", false, {}},
        {"not-a-number", path(), "libword.so.6.a", false, {}},
        {"no-number", path(), "libplain.so", false, {}},
        {"empty-number", path(), "libempty.so.", false, {}},
        {"dangling-link", path(), "libdangling.so.1", false, {}},
        {"missing", path(), "libnone.so.1", false, {}},
        {"no-folder-no-search", {}, "libstdc++.so.6", false, {}},
        {"not-a-bare-name", path(), "../libgame.so.6", false, {}},
        {"folder", path(), "..", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Util::FileVersion version{9, 9, 9, 9};
        EXPECT_EQ(Util::getFileVersion(c.folder, c.file, version), c.ok);
        EXPECT_EQ(fields(version), c.ok ? c.version : std::make_tuple(9, 9, 9, 9));
    }
}

TEST_F(RuntimeCheck, LibrariesLoadOnlyFromAFolder)
{
    writeFile("libbroken.so.1", "not a shared object");
    struct Case
    {
        const char *name;
        QString folder;
        QString file;
        bool loads;
    };
    const Case cases[] = {
        {"runtime", runtimeFolder(), "libstdc++.so.6", true},
        {"not-a-library", path(), "libbroken.so.1", false},
        {"missing", path(), "libnone.so.1", false},
        {"no-folder-no-search", {}, "libstdc++.so.6", false},
        {"path-as-name", {}, runtimeFolder() + "/libstdc++.so.6", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Util::canLoadLibrary(c.folder, c.file), c.loads);
    }
}

TEST_F(RuntimeCheck, OneLibraryNeedsTheVersionAndTheLoad)
{
    writeFile("libbroken.so.7.0.0", "not a shared object");
    QFile::link(path("libbroken.so.7.0.0"), path("libbroken.so.7"));
    struct Case
    {
        const char *name;
        QString folder;
        QString file;
        Util::FileVersion required;
        bool ok;
    };
    const Case cases[] = {
        {"equal", runtimeFolder(), "libstdc++.so.6", {6, 0, 30, 0}, true},
        {"older-required", runtimeFolder(), "libstdc++.so.6", {5, 99, 99, 99}, true},
        {"newer-build", runtimeFolder(), "libstdc++.so.6", {6, 0, 31, 0}, false},
        {"newer-major", runtimeFolder(), "libstdc++.so.6", {7, 0, 0, 0}, false},
        {"version-but-no-load", path(), "libbroken.so.7", {7, 0, 0, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Util::checkRuntimeLibrary(c.folder, c.file, c.required), c.ok);
    }
}

TEST(RuntimeCheckMachine, TheLinkedRuntimeIsInstalled)
{
    EXPECT_TRUE(Util::checkVcRuntime());
    EXPECT_TRUE(Util::checkVcRuntime());
}

} // namespace
