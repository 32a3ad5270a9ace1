// The core's start-up probe of the web-view helper, with libtolv.so loaded as a game loads it
// from a folder that holds the current helper, an older one or none.
#include "Sandbox.h"
#include "fake_game.h"
#include "tolv_library.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

bool Logged(const std::string &text)
{
    const std::vector<std::string> lines = loggedLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
        return line.find(text) != std::string::npos;
    });
}

class WebViewProbeTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(path("game")));
        ASSERT_TRUE(QDir().mkpath(path("data")));
        // Lines recorded by an earlier test would otherwise satisfy Logged in this one.
        clearLoggedLines();
    }

    // Copies the helper of `folder` (its versioned file and the plain link) beside the library.
    void copyHelper(const std::string &folder, const std::string &version)
    {
        const std::string name = "libwebview_support_helper.so";
        std::error_code error;
        fs::copy_file(fs::path(folder) / (name + "." + version),
                      fs::path(game()) / (name + "." + version), error);
        ASSERT_FALSE(error) << error.message();
        // The link target is a bare file name, so it resolves inside the game folder:
        // libwebview_support_helper.so points to libwebview_support_helper.so.2.3.0 next to it.
        fs::create_symlink(name + "." + version, fs::path(game()) / name, error);
        ASSERT_FALSE(error) << error.message();
    }
    // A helper must be copied in before this runs, because the probe has logged its outcome by the
    // time init returns. The log hook is set ahead of init for the same reason.
    void start()
    {
        library = std::make_unique<TolvLibrary>(game(), builtConfigFile());
        ASSERT_TRUE(library->loaded()) << library->error();
        library->SetOption("tolv_option_data_path", path("data").toStdString().c_str());
        facade = library->Create_Interface();
        library->SetLogHook(facade, &recordLogLine);
        ASSERT_EQ(library->init(facade, "123", "udid-1", &fakeGame, 0), 1);
    }
    std::string game() const { return path("game").toStdString(); }

    // Declared before the library, so it is destroyed after it: the library is given a pointer to
    // this object in init.
    FakeGame fakeGame;
    std::unique_ptr<TolvLibrary> library;
    Tolv::CTolv_Interface *facade = nullptr;
};

TEST_F(WebViewProbeTest, WithoutTheHelperTheProbeFails)
{
    // A fatal assertion inside start only leaves start; the wrapper makes it end the test as well.
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(Logged("load webview_support_helper.dll fail"));
}

TEST_F(WebViewProbeTest, AnOlderHelperFailsTheVersionCheck)
{
    ASSERT_NO_FATAL_FAILURE(copyHelper(WEBVIEW_HELPER_OLDER_FOLDER, "2.3.0"));
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(Logged("CheckTolvWebviewHelperSupportVersion() fail"));
    // Tells the two failures apart: the older helper was found and loaded, and only its version
    // was turned down.
    EXPECT_FALSE(Logged("load webview_support_helper.dll fail"));
}

TEST_F(WebViewProbeTest, TheCurrentHelperPassesAndMakesTheProfileFolder)
{
    ASSERT_NO_FATAL_FAILURE(copyHelper(WEBVIEW_HELPER_CURRENT_FOLDER, "2.4.0"));
    ASSERT_NO_FATAL_FAILURE(start());
    // Without the leading "load", this text matches any line that contains the shorter phrase,
    // including the load failure that the first test expects.
    EXPECT_FALSE(Logged("webview_support_helper.dll fail"));
    EXPECT_FALSE(Logged("CheckTolvWebviewHelperSupportVersion() fail"));
    EXPECT_TRUE(
        QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Orlimar/Tolv/webview/tolv")
            .exists());
}

} // namespace
