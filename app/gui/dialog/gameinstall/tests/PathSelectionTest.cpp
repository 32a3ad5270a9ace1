// The install-path selection: its rules as tables, the dialog's delegate operations, the order of
// the install checks, the launcher stand-in creating folders, and the game library's download
// request over the dialog. Real folders in the test's tree, the real models and store; the disk
// layer's drive list is a fake.
#include "KivPathSelectionDialog.h"

#include "ControlStyle.h"
#include "DialogTest.h"
#include "FakeDiskLayer.h"
#include "FolderPicker.h"
#include "GameStateModel.h"
#include "InstallPathQuestion.h"
#include "InstallPathRules.h"
#include "KivSvgWidget.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "KivDialogPathSelectionError.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "MyGamesModel.h"
#include "ProcessLayer.h"
#include "QtPrinters.h"
#include "RegTool.h"
#include "Registry.h"
#include "RepositoryModel.h"
#include "RootPathLauncher.h"
#include "SaveShot.h"
#include "ShellLayer.h"
#include "T8GeneralDialog.h"
#include "TextDialog.h"
#include "UINotificationModel.h"
#include "svgbutton/KivBasePushButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Milliseconds; an upper bound for waits that return as soon as their condition holds, so a
// passing test does not spend it.
constexpr int kWait = 20000;
// Several tests spell out "Game12" and {"app_id":12} as literals, so a new value here has to be
// carried over to them.
constexpr int kGame = 12;
constexpr int kVorm = 28;
constexpr int kBig = 49;
constexpr int kMobile = 77;
// The LL suffix makes the product 64-bit; 500 * kGiB, the fake drive's size, would not fit an int.
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// Supplies both the stored display name and the folder the tests expect below a typed path: 12
// gives "Game12", 28 gives "vorm".
QString folderOf(int gameId)
{
    return gameId == kVorm ? QStringLiteral("vorm") : QStringLiteral("Game%1").arg(gameId);
}

// Closes every launcher error dialog that a path dialog runs with exec, and counts them.
class ErrorDialogCloser : public QObject
{
public:
    // `afterClose` runs after each error dialog it closed.
    explicit ErrorDialogCloser(QWidget *dialog, std::function<void()> afterClose = {})
        : m_dialog(dialog)
    {
        // Polling works while the error dialog blocks in exec, because its nested event loop still
        // delivers timer events.
        connect(&m_timer, &QTimer::timeout, this, [this, afterClose] {
            for (auto *error : m_dialog->findChildren<KivDialogPathSelectionError *>()) {
                // A rejected dialog can remain a child of the path dialog for a while, so counting
                // visible ones keeps it from being counted on each tick.
                if (error->isVisible()) {
                    ++closed;
                    error->reject();
                    // Queued instead of called here, so that it cannot destroy or close dialogs
                    // while this loop still walks the list of children. With m_dialog as its
                    // context it is dropped if that dialog is gone.
                    if (afterClose)
                        QTimer::singleShot(0, m_dialog, afterClose);
                }
            }
        });
        m_timer.start(5);
    }
    // Read by the tests both as the condition they wait on and as the number of errors shown.
    int closed = 0;

private:
    // Not owned, and used on each tick: the closer must be destroyed before the dialog or together
    // with it. The tests get this by declaring it after the dialog or by making it the dialog's
    // child.
    QWidget *m_dialog;
    QTimer m_timer;
};

// The real process layer, noting for one process whether a folder still stood each time the
// process was opened (to be ended, among others).
class FolderWatchingProcessLayer : public platform::LinuxProcessLayer
{
public:
    FolderWatchingProcessLayer(quint32 pid, QString folder)
        : m_pid(pid)
        , m_folder(std::move(folder))
    {}

    // The note is taken before the real call, so it tells the state of the folder before the
    // caller holds a handle with which it could end the process.
    std::unique_ptr<platform::ProcessHandle> open(quint32 pid, int *error) const override
    {
        note(pid);
        return LinuxProcessLayer::open(pid, error);
    }
    // Both overloads are overridden; an open through the one left out would go uncounted.
    std::unique_ptr<platform::ProcessHandle> open(const platform::ProcessEntry &entry,
                                                  int *error) const override
    {
        note(entry.pid);
        return LinuxProcessLayer::open(entry, error);
    }

    // Mutable because open is const, atomic so that an open from another thread than the test's is
    // counted without a data race.
    mutable std::atomic<int> opensWithFolder{0};
    mutable std::atomic<int> opensWithoutFolder{0};

private:
    void note(quint32 pid) const
    {
        // The conditional picks one of the two counters itself, and the increment applies to that
        // one. Opens of other processes are ignored.
        if (pid == m_pid)
            ++(QFileInfo::exists(m_folder) ? opensWithFolder : opensWithoutFolder);
    }

    quint32 m_pid;
    QString m_folder;
};

// Gives each test a temporary tree that the fake disk layer reports as the one drive. Paths below
// root are therefore on a drive, while "/elsewhere/..." is not. Tests that need other drives put
// in their own fake.
class PathSelectionTest : public DialogTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder
        // tree.
        ASSERT_TRUE(root.isValid());
        base = QDir(root.path()).filePath("Games");
        ASSERT_TRUE(QDir().mkpath(base));
        // One fixed drive with 500 GiB free. Its entry ends in "/", the form the drive rules are
        // tested with.
        disks = std::make_shared<platform::FakeDiskLayer>(
            QList<platform::FakeDrive>{{root.path() + "/", platform::kDriveFixed, true, 500 * kGiB}},
            root.path() + "/");
        platform::DiskLayer::setInstance(disks);
        UINotificationModel::setTextDialogFactory(&createTextDialog);
        for (int id : {kGame, kVorm, kBig})
            record(id, {});
        // The two reserves differ, 7 GiB before the emulator is set up and 3 GiB after, so the
        // space tests can tell which one was added.
        record(kMobile, {{"app_type", 3},
                         {"extend_data",
                          QJsonObject{{"nubo_first_reserved_disk_space", 7 * kGiB},
                                      {"nubo_non_first_reserved_disk_space", 3 * kGiB}}}});
        // The starting value that the download test compares with after a refused dialog.
        repository()->setDefaultGamePath(base);
        showMainWindow();
    }

    void TearDown() override
    {
        // These setters hold process-wide state. What a test put there must go with the test; a
        // folder picker, for one, may refer to that test's local variables.
        setFolderPicker({});
        RootPathLauncher::setWaitMs(0);
        platform::ShellLayer::setInstance(nullptr);
        platform::DiskLayer::setInstance(nullptr);
        platform::ProcessLayer::setInstance(nullptr);
        MyGamesModel::setInstallPathQuestion({});
    }

    static std::shared_ptr<RepositoryModel> repository()
    {
        return ModelProvider::getModel<RepositoryModel>();
    }

    // The game's stored record: its folder name and `fields`.
    static void record(int gameId, QJsonObject fields)
    {
        // Both names are written after the caller's fields and win over them. A record without a
        // folder name therefore has to go to setGameInfo directly.
        fields["app_id"] = gameId;
        fields["display_name"] = folderOf(gameId);
        repository()->setGameInfo(
            gameId, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)));
    }

    // Builds the path and creates nothing; a test that needs the folder or file makes it itself.
    QString path(const QString &relative) const { return QDir(root.path()).filePath(relative); }

    std::unique_ptr<KivPathSelectionDialog> dialog(int gameId = kGame)
    {
        // Shown with show, not exec, so the test keeps control and drives the dialog by direct
        // calls. The returned pointer owns it although the main window is its parent, so it has to
        // go before that window does.
        auto made = std::make_unique<KivPathSelectionDialog>(gameId, -1, getMainWindow());
        made->show();
        return made;
    }

    // Types `text` without ending the edit, then clicks "Install".
    static void typeAndInstall(KivPathSelectionDialog &dialog, const QString &text)
    {
        // QLineEdit::setText emits neither textEdited nor editingFinished, so onInstall itself has
        // to take up the new text.
        dialog.lineEdit()->setText(text);
        // Calls the slot directly, so the call arrives even if the button is disabled at that
        // moment.
        dialog.onInstall();
    }

    // Searches all descendants of the main window, dialogs opened by a path dialog included.
    // Closed ones that still exist are left out.
    template <class T>
    static QList<T *> openDialogs()
    {
        QList<T *> shown;
        for (T *found : getMainWindow()->findChildren<T *>()) {
            if (found->isVisible())
                shown << found;
        }
        return shown;
    }

    // The launcher stand-in beside a registered installation, scripted with `script`.
    QString placeLauncher(const QString &script)
    {
        // Steps: replace the executable, register its folder, then pass the script through the
        // environment. The script reads delay in milliseconds, exit code, then what becomes of the
        // folder: "600 1 writable" waits 600 ms, makes the folder and exits with 1.
        const QString install = path("install/");
        EXPECT_TRUE(QDir().mkpath(install));
        const QString launcher = install + "ZorvaGamesLauncher";
        QFile::remove(launcher);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), launcher));
        platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
            .setString(QStringLiteral("InstallLocation"), install);
        // A child process gets the environment as it is when it starts, so this has to be set
        // before the dialog starts the launcher.
        qputenv("ZG_ROOT_PATH_SCRIPT", script.toUtf8());
        return launcher;
    }

    // The arguments after the program of each start of the stand-in, in order.
    static QStringList launcherArguments(const QString &launcher)
    {
        QStringList folders;
        QFile file(launcher + ".record");
        if (!file.open(QIODevice::ReadOnly))
            return folders;
        // One JSON object per line and per start. The newline at the end leaves an empty last
        // piece, which is skipped.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const auto argv = QJsonDocument::fromJson(line).object().value("argv").toArray();
            // Starts at 1 to leave out the program's own path. The arguments of all starts go into
            // one flat list.
            for (int i = 1; i < argv.size(); ++i)
                folders << argv.at(i).toString();
        }
        return folders;
    }

    // A folder the client cannot create, as root too: its parent is a regular file.
    QString blockedFolder(int gameId = kGame)
    {
        // Opening for writing creates the empty file, and the destructor closes it. Typing
        // "blocked" in the dialog then leads to the returned path, for example "blocked/Game12".
        QFile blocker(path("blocked"));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        return path("blocked/") + folderOf(gameId);
    }

    // Deletes the whole tree on disk when the fixture is destroyed.
    QTemporaryDir root;
    QString base;
    std::shared_ptr<platform::FakeDiskLayer> disks;
};

} // namespace

TEST_F(PathSelectionTest, RulesOfDrivesFoldersAndCharacters)
{
    // Two drives with a mixed-case name and none at "/", so that case, folder boundaries and the
    // bare root can each be tested.
    disks = std::make_shared<platform::FakeDiskLayer>(
        QList<platform::FakeDrive>{{"/home/u/", platform::kDriveFixed, true, kGiB},
                                   {"/mnt/Data/", platform::kDriveFixed, true, kGiB}},
        "/home/u/");
    platform::DiskLayer::setInstance(disks);
    struct Off
    {
        const char *path;
        bool off;
    };
    // The comparison ignores case and stops at folder boundaries: "/home/u2" begins with "/home/u"
    // but is another folder, so it is off-drive. The drive's own folder without its slash counts
    // as on it. Relative and empty paths are off-drive.
    for (const Off &row : {Off{"/home/u/Games", false}, Off{"/HOME/U/games/x", false},
                           Off{"/home/u", false}, Off{"/mnt/data/Game", false},
                           Off{"/home/u2", true}, Off{"/home/u2/Games", true},
                           Off{"Games/x", true}, Off{"", true}, Off{"/", true},
                           Off{"/tmp/Game", true}}) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(InstallPathRules::isOffDrivePath(QString::fromLatin1(row.path)), row.off);
    }
    // With "/" listed, the same "/tmp/Game" that was off-drive above is now on a drive, so the
    // answer follows the drive list.
    disks = std::make_shared<platform::FakeDiskLayer>(
        QList<platform::FakeDrive>{{"/", platform::kDriveFixed, true, kGiB}}, "/");
    platform::DiskLayer::setInstance(disks);
    EXPECT_FALSE(InstallPathRules::isOffDrivePath("/tmp/Game")) << "\"/\" listed as a drive";

    struct Invalid
    {
        const char *dir;
        const char *folder;
        bool invalid;
    };
    // Either part being empty is enough to refuse. The root itself is a valid parent, as "/" with
    // "Game" shows, but not without a folder name.
    for (const Invalid &row :
         {Invalid{"/", "Game", false}, Invalid{"/", "", true}, Invalid{"", "Game", true},
          Invalid{"/x/Games", "", true}, Invalid{"/x/Games", "Game", false}}) {
        SCOPED_TRACE(std::string(row.dir) + " + " + row.folder);
        EXPECT_EQ(InstallPathRules::isInvalidInstallDir(row.dir, row.folder), row.invalid);
    }

    for (const char *bad : {"/a?b", "/a&b", "/a*b", "/a\"b", "/a<b", "/a>b", "/a|b", "/a%b",
                            "/a#b", "/a@b", "/a^b", "/a.b", "/a,b", "/a;b", "/a{b", "/a}b"})
        EXPECT_TRUE(InstallPathRules::hasForbiddenCharacter(QString::fromLatin1(bad))) << bad;
    // Space, underscore and hyphen stay allowed.
    EXPECT_FALSE(InstallPathRules::hasForbiddenCharacter("/home/u/My Games_2/x-y"));

    // The browse start walks up to the nearest existing folder, over "/".
    const QString existing = path("Games");
    EXPECT_EQ(InstallPathRules::browseStart(existing + "/missing/deeper", "/d"), existing + "/");
    EXPECT_EQ(InstallPathRules::browseStart(existing, "/d"), existing + "/");
    // An absolute path of which nothing exists ends at "/", not at the second argument.
    EXPECT_EQ(InstallPathRules::browseStart("/nowhere-at-all/x", "/d"), "/");
    // That second argument serves when there is no absolute path to walk up, and if it is empty
    // too the result is "/".
    EXPECT_EQ(InstallPathRules::browseStart("relative/x", "/d/"), "/d/");
    EXPECT_EQ(InstallPathRules::browseStart("", ""), "/");
}

TEST_F(PathSelectionTest, UpdateInstallDirNormalisesOrRefuses)
{
    auto shown = dialog();
    KivPathSelectionDialog &d = *shown;

    // A folder of no drive: the button is on and the check at install reports it.
    d.installButton()->setEnabled(false);
    d.updateInstallDir("/elsewhere/Games");
    EXPECT_TRUE(d.installButton()->isEnabled());
    // Kept as typed: the game's folder name is not appended off-drive, unlike in the cases below.
    EXPECT_EQ(d.path(), "/elsewhere/Games");

    // "…/Games" gets the folder name once, in any case; a drive entry gets it as well.
    for (const QString &typed : {base, base + "/", base + "/game12", base + "/Game12"}) {
        SCOPED_TRACE(typed.toStdString());
        d.updateInstallDir(typed);
        EXPECT_TRUE(d.installButton()->isEnabled());
        // The "2" picks out the two inputs that already end in the folder name. They stay as
        // typed, so "game12" keeps its small letter and does not become "game12/Game12".
        const QString expected = typed.endsWith("2") ? typed : base + "/Game12";
        EXPECT_EQ(d.path(), expected);
        // The field and the view model must agree, since either could be read for the folder.
        EXPECT_EQ(d.viewModel()->installFolder(), expected);
    }
    d.updateInstallDir(root.path() + "/");
    EXPECT_EQ(d.path(), path("Game12"));

    // The English-only rule.
    record(kGame, {{"extend_data", QJsonObject{{"must_en_path", true}}}});
    d.updateInstallDir(base + "/Spiele-Ä");
    EXPECT_FALSE(d.installButton()->isEnabled());
    EXPECT_EQ(d.spaceLabel()->text(), kivTr("install_path_en_only"));
    EXPECT_TRUE(d.spaceLabel()->styleSheet().contains("#EB2F39"));
    // isVisibleTo asks whether the icon would show within the dialog, whatever the state of the
    // window itself.
    EXPECT_TRUE(d.spaceIcon()->isVisibleTo(&d));

    // No folder name: the folder error comes 100 ms later.
    record(kGame, {{"display_name", ""}});
    // Without display_name there is no folder name to append. This bypasses record, which would
    // fill the name in again.
    repository()->setGameInfo(kGame, QStringLiteral(R"({"app_id":12})"));
    d.updateInstallDir(base);
    EXPECT_FALSE(d.installButton()->isEnabled());
    // Checked straight after the call to show that the error is not opened inside
    // updateInstallDir.
    EXPECT_TRUE(openDialogs<GeneralDialog>().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !openDialogs<GeneralDialog>().isEmpty(); }, kWait));
    EXPECT_EQ(openDialogs<GeneralDialog>().first()->text(), kivTr("game_dir_error"));
}

TEST_F(PathSelectionTest, SpaceLineAgainstTheFreeBytes)
{
    struct Row
    {
        const char *name;
        int gameId;
        qint64 needed;
        qint64 available;
        bool enabled;
        bool cleanTip;
    };
    // The need must be strictly less than the free bytes, so equal is refused. Game 49: 1 + 50 =
    // 51 GiB, refused with 50 and accepted with 52. Emulator game: 1 + 7 = 8 GiB, refused with 8
    // and accepted with 9.
    const Row rows[] = {
        {"less", kGame, kGiB, 2 * kGiB, true, false},
        {"equal", kGame, 2 * kGiB, 2 * kGiB, false, false},
        {"game 49 adds 50 GiB", kBig, kGiB, 50 * kGiB, false, false},
        {"game 49 with room", kBig, kGiB, 52 * kGiB, true, false},
        {"emulator, first reserve", kMobile, kGiB, 8 * kGiB, false, true},
        {"emulator, first reserve with room", kMobile, kGiB, 9 * kGiB, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto d = dialog(row.gameId);
        // Both numbers are passed in, so the fake drive's 500 GiB plays no part in the result.
        d->updateSpaceInfo(row.needed, row.available);
        EXPECT_EQ(d->installButton()->isEnabled(), row.enabled);
        EXPECT_EQ(d->spaceIcon()->isVisibleTo(d.get()), !row.enabled);
        EXPECT_TRUE(d->spaceLabel()->styleSheet().contains(row.enabled ? "#b2ffffff" : "#EB2F39"));
        EXPECT_TRUE(d->spaceLabel()->text().startsWith(kivTr("need-space") + " "));
        // The advice to clean up is shown for the emulator game when space is short, not for other
        // games and not when there is room.
        EXPECT_EQ(d->spaceLabel()->text().endsWith(kivTr("nubo_clean_space_tip")), row.cleanTip);
    }
    // The emulator's set-up done: the smaller reserve.
    repository()->setNuboInstalled(true);
    repository()->setInstallPath(101, path("nubo"));
    QDir().mkpath(path("nubo"));
    QFile uninstaller(path("nubo/uninstall"));
    ASSERT_TRUE(uninstaller.open(QIODevice::WriteOnly));
    uninstaller.close();
    auto d = dialog(kMobile);
    // 1 + 3 = 4 GiB is below 5 and passes; with the first reserve it would be 8 and fail.
    d->updateSpaceInfo(kGiB, 5 * kGiB);
    EXPECT_TRUE(d->installButton()->isEnabled());
}

TEST_F(PathSelectionTest, EmulatorGameShowsItsFolderRule)
{
    // Made before the set-up is recorded: the folder can still be chosen, and the tip says that
    // the emulator shares it.
    auto pending = dialog(kMobile);
    EXPECT_EQ(pending->titleLabel()->text(), kivTr("select_nubo_download"));
    EXPECT_TRUE(pending->tipsRow()->isVisibleTo(pending.get()));
    EXPECT_EQ(pending->tipsLabel()->text(), kivTr("nubo_same_folder_tip"));
    EXPECT_TRUE(pending->lineEdit()->isEnabled());

    repository()->setNuboInstalled(true);
    repository()->setInstallPath(101, path("nubo"));
    QDir().mkpath(path("nubo"));
    QFile uninstaller(path("nubo/uninstall"));
    ASSERT_TRUE(uninstaller.open(QIODevice::WriteOnly));
    uninstaller.close();
    // A second dialog, made after the set-up. The emulator's folder is settled now, so neither
    // typing nor browsing is offered.
    auto done = dialog(kMobile);
    EXPECT_FALSE(done->lineEdit()->isEnabled());
    EXPECT_FALSE(done->browseButton()->isEnabled());

    auto plain = dialog(kGame);
    EXPECT_EQ(plain->titleLabel()->text(), kivTr("select-installation-path"));
    EXPECT_FALSE(plain->tipsRow()->isVisibleTo(plain.get())) << "no tips for the game";
    // The tips row depends on the record having a tip, so a new dialog is made after the change.
    record(kGame, {{"game_path_select_tips", "Keep it short"}});
    auto tipped = dialog(kGame);
    EXPECT_TRUE(tipped->tipsRow()->isVisibleTo(tipped.get()));
    EXPECT_EQ(tipped->tipsLabel()->text(), "Keep it short");
}

// A tip that names a key of the translation catalogue shows in the client's language.
TEST_F(PathSelectionTest, ACatalogueTipShowsInTheClientsLanguage)
{
    record(kGame, {{"game_path_select_tips", "path_select_fast_disk_tip"}});
    useLanguage(QStringLiteral("zh_Hans"));
    // The language is chosen before the dialog is built. The dialog lives until the end of this
    // statement, so the text is kept as a string.
    const QString chinese = dialog(kGame)->tipsLabel()->text();
    useLanguage(QStringLiteral("en"));
    EXPECT_EQ(chinese, QStringLiteral("请选择高速磁盘上的文件夹"));
    EXPECT_EQ(dialog(kGame)->tipsLabel()->text(), QStringLiteral("Choose a folder on a fast disk"));
}

TEST_F(PathSelectionTest, InstallChecksInOrder)
{
    struct Row
    {
        const char *name;
        std::function<QString()> typed; // the field's text when "Install" is clicked
        const char *expectedText;       // the opened dialog's text; empty: accepted
    };
    // The 8 stands for the "/" before the tail and the seven characters of "/Game12". With a base
    // of 30 characters the tail has 112, and 30 + 1 + 112 + 7 = 150. A base too long for this is
    // caught by the assertion below the table.
    const QString longTail = QString(150 - (base.size() + 8), QLatin1Char('x'));
    const Row rows[] = {
        {"off-drive", [] { return QStringLiteral("/elsewhere/Games"); },
         "illegal-path-on-game-installation"},
        {"full stop", [this] { return base + "/v1.2"; }, "install-path-warning-tips"},
        {"one above the maximum", [&] { return base + "/" + longTail + "x/Game12"; },
         "install_path_long_tip"},
        {"exactly the maximum", [&] { return base + "/" + longTail + "/Game12"; }, ""},
        {"new folder", [this] { return base; }, ""},
    };
    ASSERT_EQ((base + "/" + longTail + "/Game12").size(), 150);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row, so that no text or answer is left over from the row before.
        auto d = dialog();
        QSignalSpy finished(d.get(), &QDialog::finished);
        typeAndInstall(*d, row.typed());
        if (*row.expectedText == '\0') {
            ASSERT_EQ(finished.count(), 1);
            // 1 is QDialog::Accepted.
            EXPECT_EQ(finished.first().first().toInt(), 1);
            EXPECT_TRUE(d->path().endsWith("/Game12"));
            continue;
        }
        EXPECT_EQ(finished.count(), 0);
        // The refusals come in two dialog classes. Both are gathered in one list so that the count
        // below proves exactly one dialog opened, whichever class it is.
        QList<TextDialogBase *> shown;
        for (auto *general : openDialogs<GeneralDialog>())
            shown << general;
        for (auto *t8 : openDialogs<T8GeneralDialog>()) {
            shown << t8;
            EXPECT_EQ(t8->titleLabel()->text(), "警告");
            EXPECT_EQ(t8->property("type").toInt(), -1);
        }
        ASSERT_EQ(shown.size(), 1);
        // The translated text may hold a placeholder for the maximum length, 150, the same limit
        // the long rows are built around.
        QString expected = kivTr(row.expectedText);
        if (expected.contains("%1"))
            expected = expected.arg(150);
        EXPECT_EQ(shown.first()->text(), expected);
        shown.first()->reject();
        // No event loop runs between the rows, so deferred deletions have to be delivered by hand
        // to be done before the next row looks for open dialogs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An invalid folder: the folder error, whose "Retry" browses and "Cancel" rejects.
    repository()->setGameInfo(kGame, QStringLiteral(R"({"app_id":12})"));
    auto d = dialog();
    QStringList starts;
    // Stands in for the system's folder dialog: it notes where browsing would start and returns no
    // choice.
    setFolderPicker([&](QWidget *, const QString &start) {
        starts << start;
        return QString();
    });
    typeAndInstall(*d, base);
    ASSERT_TRUE(QTest::qWaitFor([] { return !openDialogs<GeneralDialog>().isEmpty(); }, kWait));
    openDialogs<GeneralDialog>().last()->accept();
    // Exactly one browse, starting in the typed folder, which exists and gets its closing slash.
    EXPECT_EQ(starts, QStringList{base + "/"});
    // Created only now, so that it counts the answer to the second error alone.
    QSignalSpy finished(d.get(), &QDialog::finished);
    d->onInstall();
    openDialogs<GeneralDialog>().last()->reject();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), 0);
}

TEST_F(PathSelectionTest, AFolderWithContentAsksFirstAndOnlyConfirmGoesOn)
{
    const QString target = base + "/Game12";
    QDir().mkpath(target);
    // A hidden file is the folder's sole entry, so the warning comes only if hidden entries count
    // as content.
    QFile keep(target + "/.keep");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();

    enum class Answer { Cancel, Escape, PassiveLogout, Confirm };
    for (Answer answer : {Answer::Cancel, Answer::Escape, Answer::PassiveLogout, Answer::Confirm}) {
        SCOPED_TRACE(int(answer));
        auto d = dialog();
        QSignalSpy finished(d.get(), &QDialog::finished);
        // Leaves a refused off-drive text in the dialog first. A refusal of the warning must then
        // lead back to the default folder and not to this text.
        typeAndInstall(*d, "/elsewhere/nothing");
        for (auto *g : openDialogs<GeneralDialog>())
            g->reject();
        typeAndInstall(*d, target);
        // The warning is modal but does not block: typeAndInstall has returned while it is still
        // open, so the test can answer it from here.
        QDialog *warning = QApplication::activeModalWidget()
                               ? qobject_cast<QDialog *>(QApplication::activeModalWidget())
                               : nullptr;
        ASSERT_NE(warning, nullptr);
        auto *text = qobject_cast<TextDialogBase *>(warning);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), kivTr("same_path_warning_tip").arg("Game12"));
        const QList<QPushButton *> buttons = rowButtons(warning);
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons.at(0)->text(), kivTr("cancel"));
        EXPECT_EQ(buttons.at(1)->text(), kivTr("dialog_confirm"));
        switch (answer) {
        case Answer::Cancel:
            buttons.at(0)->click();
            break;
        case Answer::Escape:
            // The explicit reject after the key makes this case hold whether or not Escape alone
            // closes the warning.
            QTest::keyClick(warning, Qt::Key_Escape);
            warning->reject();
            break;
        case Answer::PassiveLogout:
            // Looked up by name at run time, so the compiler does not notice a renamed slot.
            QMetaObject::invokeMethod(warning, "onPassiveLogout");
            break;
        case Answer::Confirm:
            buttons.at(1)->click();
            break;
        }
        // For this game the content survives each answer, Confirm included; the next test covers
        // the title whose folder is removed.
        EXPECT_TRUE(QFile::exists(target + "/.keep"));
        if (answer == Answer::Confirm) {
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(finished.first().first().toInt(), 1);
            EXPECT_EQ(d->path(), target);
        } else {
            EXPECT_EQ(finished.count(), 0);
            // Back to the default folder.
            EXPECT_NE(d->path(), "/elsewhere/nothing");
            EXPECT_TRUE(d->path().endsWith("/Game12"));
        }
    }
}

TEST_F(PathSelectionTest, ConfirmForTheTitleRemovesOnlyTheTypedFoldersGameFolder)
{
    const QString typed = path("Library");
    const QString target = typed + "/vorm";
    QDir().mkpath(target + "/Client");
    QFile old(target + "/Client/old.pak");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // Lies beside the game folder, in the folder the player typed, and must survive the removal.
    QFile other(typed + "/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    // The title's client runs from the folder.
    LauncherConfig::instanceOf(0)->setInstallPath(target);
    const QString client = QDir::fromNativeSeparators(LauncherMgr::instanceOf(0)->gameClientPath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(client).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), client));
    // The script beside the copied program keeps it running until it is ended from outside. It has
    // to be in place before the start.
    QFile script(client + ".script");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("wait-usr1\n");
    script.close();
    QProcess running;
    running.start(client, QStringList());
    ASSERT_TRUE(running.waitForStarted());
    // Needs the process id, so it is made after the start, and it is installed before the dialog
    // so that no open by the dialog is missed.
    const auto processes
        = std::make_shared<FolderWatchingProcessLayer>(quint32(running.processId()), target);
    platform::ProcessLayer::setInstance(processes);

    auto d = dialog(kVorm);
    QSignalSpy finished(d.get(), &QDialog::finished);
    // Empty means the dialog never finished, which a plain bool could not tell from a folder that
    // still stood.
    std::optional<bool> goneWhenAccepted;
    // Looks at the folder at the very moment of the answer; the check after the click could not
    // show which came first.
    QObject::connect(d.get(), &QDialog::finished, d.get(),
                     [&] { goneWhenAccepted = !QFileInfo::exists(target); });
    typeAndInstall(*d, typed);
    auto *warning = qobject_cast<TextDialogBase *>(QApplication::activeModalWidget());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), kivTr("vorm-folder-tips"));
    EXPECT_EQ(running.state(), QProcess::Running) << "nothing happens before Confirm";
    // Ending the client, removing the folder and accepting all happen within this click, so the
    // next line needs no wait.
    rowButtons(warning).at(1)->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), 1);
    EXPECT_EQ(d->path(), target);
    EXPECT_TRUE(running.waitForFinished(kWait)) << "the title's client was ended";
    // On Unix QProcess reports a process ended by a signal as a crash, so the client was killed
    // and did not exit by itself.
    EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
    // First the client ended while its folder stood, then the folder gone, then the answer.
    EXPECT_GT(processes->opensWithFolder, 0);
    EXPECT_EQ(processes->opensWithoutFolder, 0);
    EXPECT_EQ(goneWhenAccepted, std::optional<bool>(true));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFile::exists(typed + "/notes.txt"));
}

TEST_F(PathSelectionTest, TypedTextIsNormalisedBeforeTheChecks)
{
    auto d = dialog();
    QSignalSpy finished(d.get(), &QDialog::finished);
    typeAndInstall(*d, base);
    ASSERT_EQ(finished.count(), 1);
    // The typed text had no game folder and the edit was never ended, so the click on "Install"
    // added the name itself.
    EXPECT_EQ(d->path(), base + "/Game12");
}

TEST_F(PathSelectionTest, TheLauncherCreatesAFolderTheClientCannot)
{
    struct Row
    {
        const char *name;
        QString script; // empty: no launcher at all
        bool accepted;
    };
    // Success needs both exit code 1 and a folder that is there afterwards: 1 with a blocked
    // folder fails, and so does -1 with a writable one.
    const Row rows[] = {
        {"exit 1 after 600 ms, made writable", "600 1 writable", true},
        {"exit 1, still blocked", "0 1 blocked", false},
        {"exit -1", "0 -1 writable", false},
        {"missing launcher", QString(), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString target = blockedFolder();
        const QString launcher = placeLauncher(row.script);
        // The registered location stays and just the program is missing, so the search succeeds up
        // to the start.
        if (row.script.isEmpty())
            QFile::remove(launcher);
        auto d = dialog();
        // Has to run before the click: the error dialog blocks in exec, and nothing else would
        // close it.
        ErrorDialogCloser errors(d.get());
        QSignalSpy finished(d.get(), &QDialog::finished);
        int guiTicks = 0;
        QTimer tick;
        // Ticks arrive only while the event loop runs, so a count above zero shows the launcher's
        // delay did not block it.
        QObject::connect(&tick, &QTimer::timeout, [&] { ++guiTicks; });
        tick.start(20);
        typeAndInstall(*d, path("blocked"));
        EXPECT_EQ(d->path(), target);
        if (!row.script.isEmpty()) {
            EXPECT_FALSE(d->installButton()->isEnabled()) << "disabled while the launcher runs";
        }
        // Waits for either outcome, so an unexpected one fails at the checks below and not by
        // running out of time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0 || errors.closed > 0; },
                                    kWait));
        if (row.accepted) {
            EXPECT_EQ(finished.first().first().toInt(), 1);
            EXPECT_GT(guiTicks, 0) << "the GUI thread went on during the wait";
            EXPECT_TRUE(QFileInfo(target).isDir());
            EXPECT_EQ(launcherArguments(launcher), QStringList{"--rootPath=" + target});
        } else {
            EXPECT_EQ(errors.closed, 1);
            EXPECT_EQ(finished.count(), 0);
            // After the error the button is on again and the player can try another folder.
            EXPECT_TRUE(d->installButton()->isEnabled());
        }
        QFile::remove(launcher + ".record");
        // "blocked" is a folder if the launcher made it one, otherwise still the file. Of the two
        // removals just the fitting one takes effect.
        QDir(path("blocked")).removeRecursively();
        QFile::remove(path("blocked"));
    }
}

TEST_F(PathSelectionTest, ARefusedStartIsOnlyLogged)
{
    placeLauncher("0 1 writable");
    platform::ShellLayer::setInstance(std::make_shared<platform::ScriptedShellLayer>(1223));
    blockedFolder();
    auto d = dialog();
    ErrorDialogCloser errors(d.get());
    QSignalSpy finished(d.get(), &QDialog::finished);
    LogCapture log;
    typeAndInstall(*d, path("blocked"));
    // Logged before typeAndInstall returns, so no wait is needed.
    EXPECT_TRUE(log.contains("run launcher failed")) << log.text();
    // Gives queued events a turn before the counts are compared with zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.closed, 0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(d->installButton()->isEnabled());
}

TEST_F(PathSelectionTest, TheEmulatorsFolderComesFirst)
{
    for (const char *script : {"0 1 writable", "0 1 blocked"}) {
        SCOPED_TRACE(script);
        const QString launcher = placeLauncher(script);
        const QString target = blockedFolder(kMobile);
        auto d = dialog(kMobile);
        ErrorDialogCloser errors(d.get());
        QSignalSpy finished(d.get(), &QDialog::finished);
        typeAndInstall(*d, path("blocked"));
        // One wait covers both launcher runs, since the dialog finishes after the second.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0 || errors.closed > 0; },
                                    kWait));
        if (QByteArray(script).endsWith("writable")) {
            // One start per folder, and the order of the list counts: "NuboZorva" beside the
            // game's folder comes before the game's own.
            EXPECT_EQ(launcherArguments(launcher), (QStringList{"--rootPath=" + path("blocked/NuboZorva"),
                                                              "--rootPath=" + target}));
            EXPECT_EQ(finished.count(), 1);
        } else {
            EXPECT_EQ(launcherArguments(launcher),
                      QStringList{"--rootPath=" + path("blocked/NuboZorva")})
                << "a failure on the first stops";
            EXPECT_EQ(errors.closed, 1);
        }
        QFile::remove(launcher + ".record");
        QDir(path("blocked")).removeRecursively();
        QFile::remove(path("blocked"));
    }
}

TEST_F(PathSelectionTest, ALauncherPastTheBoundIsAnErrorAndKeepsRunning)
{
    // The script's ten minutes far outlast the 300 ms bound set next, so the error can only come
    // from the bound.
    const QString launcher = placeLauncher("600000 1 writable");
    RootPathLauncher::setWaitMs(300);
    blockedFolder();
    auto d = dialog();
    ErrorDialogCloser errors(d.get());
    typeAndInstall(*d, path("blocked"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.closed > 0; }, kWait));
    QFile record(launcher + ".record");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const qint64 pid = QJsonDocument::fromJson(record.readLine()).object().value("pid").toInt();
    // Must be fatal: kill with 0 would address the test's own process group.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and just asks whether the process exists. It is ended for real
    // afterwards, so that it does not outlive the test.
    EXPECT_EQ(::kill(pid_t(pid), 0), 0) << "the launcher was left running";
    ::kill(pid_t(pid), SIGKILL);
}

TEST_F(PathSelectionTest, ALateLauncherResultAfterARejectionIsDropped)
{
    // The 300 ms leave time to reject the dialog before the launcher is done.
    placeLauncher("300 1 writable");
    const QString target = blockedFolder();
    auto d = dialog();
    ErrorDialogCloser errors(d.get());
    QSignalSpy finished(d.get(), &QDialog::finished);
    typeAndInstall(*d, path("blocked"));
    d->reject();
    ASSERT_EQ(finished.count(), 1);
    // Waits until the launcher has done its work, so that there is a late result to be dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(target).isDir(); }, kWait));
    QTest::qWait(0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(errors.closed, 0);
}

TEST_F(PathSelectionTest, DownloadRequestsSettleTheInstallFolder)
{
    MyGamesModel::setInstallPathQuestion(&askInstallPath);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto state = ModelProvider::getModel<GameStateModel>();
    // Counts the resets a refused request sends for its game; an accepted one sends none.
    QSignalSpy resets(state.get(), &GameStateModel::sigResetGameStatus);
    int runs = 0;
    bool onGuiThread = false;
    // Captures local variables by reference, so it must not be kept and called after the test.
    const auto continuation = [&] {
        ++runs;
        onGuiThread = QThread::currentThread() == qApp->thread();
    };

    // Installed: at once, no dialog.
    state->setGameInstallDir(kBig, path("Installed"));
    games->requestDownload(kBig, continuation);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onGuiThread);

    // Not installed: the dialog asks; the answers as rows.
    enum class Answer { Accept, Cancel, LauncherFails };
    // Accept has to come last: it stores an install folder and a new default path. After it the
    // game would no longer ask, and the other rows expect the default to be unchanged.
    for (Answer answer : {Answer::Cancel, Answer::LauncherFails, Answer::Accept}) {
        SCOPED_TRACE(int(answer));
        runs = 0;
        resets.clear();
        if (answer == Answer::LauncherFails)
            placeLauncher("0 2 blocked");
        // requestDownload blocks until the dialog closes, so the answer is queued beforehand and
        // runs in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<KivPathSelectionDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (answer == Answer::Cancel) {
                d->reject();
            } else if (answer == Answer::LauncherFails) {
                // The player closes the path dialog after the launcher's error.
                auto *errors = new ErrorDialogCloser(d, [d] { d->reject(); });
                errors->setParent(d);
                typeAndInstall(*d, path("blocked"));
            } else {
                typeAndInstall(*d, path("Spiele"));
            }
        });
        if (answer == Answer::LauncherFails)
            blockedFolder();
        LogCapture log;
        games->requestDownload(kGame, continuation);
        if (answer == Answer::LauncherFails) {
            EXPECT_TRUE(log.contains("create path unsuccess!")) << log.text();
        }
        if (answer == Answer::Accept) {
            EXPECT_EQ(runs, 1);
            EXPECT_EQ(resets.count(), 0);
            // The typed folder gets the game's name, "Spiele/Game12", while the default for later
            // games keeps the parent, "Spiele".
            EXPECT_EQ(state->getGameInstallDir(kGame), path("Spiele/Game12"));
            // The next game is offered the folder the player chose.
            EXPECT_EQ(repository()->defaultGamePath(), path("Spiele"));
        } else {
            EXPECT_EQ(runs, 0);
            ASSERT_EQ(resets.count(), 1);
            EXPECT_EQ(resets.first().first().toInt(), kGame);
            // A refused or failed request leaves neither an install folder nor a changed default
            // behind.
            EXPECT_TRUE(state->getGameInstallDir(kGame).isEmpty());
            EXPECT_EQ(repository()->defaultGamePath(), base);
        }
    }

    // No continuation: nothing runs and nothing fails.
    games->requestDownload(kBig);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(PathSelectionTest, Gallery)
{
    auto normal = dialog();
    normal->updateSpaceInfo(20 * kGiB, 120 * kGiB);
    EXPECT_TRUE(saveShot(normal.get(), "KivPathSelectionDialog_normal"));
    // The same dialog turns from the normal line to the red one: 20 GiB fits into 120, 200 does
    // not.
    normal->updateSpaceInfo(200 * kGiB, 120 * kGiB);
    EXPECT_TRUE(saveShot(normal.get(), "KivPathSelectionDialog_red_space"));

    // Recorded before the dialog is made, so that the tips row is in the picture.
    record(kGame, {{"game_path_select_tips", "Install the game on a solid-state drive."}});
    auto tipped = dialog();
    tipped->updateSpaceInfo(20 * kGiB, 120 * kGiB);
    EXPECT_TRUE(saveShot(tipped.get(), "KivPathSelectionDialog_tips_row"));

    auto mobile = dialog(kMobile);
    // The emulator is not set up here, so the first reserve applies: 2 + 7 = 9 GiB of 120, the
    // normal line.
    mobile->updateSpaceInfo(2 * kGiB, 120 * kGiB);
    EXPECT_TRUE(saveShot(mobile.get(), "KivPathSelectionDialog_emulator_game"));
}
