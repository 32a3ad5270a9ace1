// The data move dialog over a real game folder and the real records: the path checks, the space
// line, and the move's outcomes (rename, copy, stop, failure, a dialog gone mid-move), with the
// move thread held at named points where a scenario needs it; the client exit's wait for a move.
#include "DataMoveExitWait.h"
#include "DataMoveHold.h"
#include "DataMoveJournal.h"
#include "DataMoveThreads.h"
#include "DialogTest.h"
#include "Directories.h"
#include "DirectoriesTestHooks.h"
#include "FakeDiskLayer.h"
#include "File.h"
#include "FolderPicker.h"
#include "GameStateModel.h"
#include "KivDataMoveDialog.h"
#include "KivLoadingDialog.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SandboxHome.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "SizeText.h"
#include "UserSessionModel.h"

#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {

// The same number stands in the game info JSON and in the settings keys below, so they must change
// together.
constexpr int kGame = 207;
constexpr int kDlc = 7;
constexpr int kWaitMs = 20000;
const QString kPackageKey = QStringLiteral("game/207/pkg1/InstallPath");
// 2^40 bytes, that is 1,099,511,627,776. The cast comes before the shift because 40 places do not
// fit a 32-bit int.
const qint64 kPlenty = qint64(1) << 40;

// A disk layer that runs `beforeAnswer` once, at the next free-space question.
class PlantingDiskLayer : public platform::FakeDiskLayer
{
public:
    using FakeDiskLayer::FakeDiskLayer;
    // Answers as the fake layer does, after giving the hook its one chance to change the disk in
    // the middle of a check.
    bool diskSpace(const QString &path, qint64 *total, qint64 *available) const override
    {
        // The hook is emptied before it is called, so it runs once even if it asks for the free
        // space itself.
        if (beforeAnswer)
            std::exchange(beforeAnswer, {})();
        return FakeDiskLayer::diskSpace(path, total, available);
    }
    // Mutable because the const question has to clear it.
    mutable std::function<void()> beforeAnswer;
};

// Everything below a folder, links not followed: content or link text, and the mode.
using Snapshot = QMap<QString, QString>;

// Two trees are equal when their snapshots are, wherever they lie, since the keys are paths
// relative to the folder. QMap sorts the keys, so tests can also compare keys() with a fixed list.
Snapshot snapshotOf(const QString &folder)
{
    Snapshot entries;
    // Hidden brings in .dlstorage, and System brings in links whose target is missing.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // lstat describes a link itself, where stat would describe the file it points to.
        struct stat status = {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        // The mode is written in octal with the file type bits: a regular file with permissions
        // 0750 starts with "100750 ".
        QString value = QString::number(status.st_mode, 8) + QLatin1Char(' ');
        // Tested before isFile(), which follows links and would take a link to a file for the
        // file.
        if (info.isSymLink()) {
            // The stored link text is read as it is, such as "bin/game.bin". An absolute target
            // would differ after a move although the link is unchanged.
            value += QStringLiteral("-> ")
                     + QString::fromStdString(
                         std::filesystem::read_symlink(QFile::encodeName(path).toStdString()));
        } else if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            value += QString::fromLatin1(file.readAll().toHex());
        }
        entries.insert(QDir(folder).relativeFilePath(path), value);
    }
    return entries;
}

// Creates the missing parent folders too. A failed assertion leaves this helper and marks the test
// as failed, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A folder that does not exist has no entries either, so it counts as empty. Hidden entries count
// as content.
bool isEmptyOrMissing(const QString &folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Each case gets its own sandbox with a game folder, the records pointing at it, and two pretended
// drives. Most cases open the dialog, start a move with startMove(), hold the move's thread at a
// named point if needed, and then compare the folder snapshots and the records with those of the
// expected place.
class DataMoveDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        // The settings file of this case's own, which a case may make unwritable.
        home = std::make_unique<SandboxHome>(path("home"));
        showMainWindow();
        repo = ModelProvider::getModel<RepositoryModel>();
        state = ModelProvider::getModel<GameStateModel>();
        repo->setGameInfo(kGame, QStringLiteral(R"({"app_id":207,"display_name":"Game"})"));
        // The folder's name equals the display name "Game", which the dialog appends to a target
        // that does not end in it.
        source = path("disk/Games/Game");
        buildGame(source);
        setRecords(source);
        // Both drives are folders of one temporary directory, so a real rename between them works.
        // Cases that need the copy path ask for it through the last member of the copy fault. The
        // paths end in a slash, and setFree() must be given them in the same form.
        disks = std::make_shared<PlantingDiskLayer>(
            QList<platform::FakeDrive>{{path("disk/"), platform::kDriveFixed, true, kPlenty},
                                       {path("disk2/"), platform::kDriveFixed, true, kPlenty}},
            QStringLiteral("/"));
        platform::DiskLayer::setInstance(disks);
    }

    // The hold is released first, because the next line waits for the move threads and a held one
    // would not end. The copy fault, folder picker, disk layer and language are set outside the
    // fixture's members, so they are put back for the next case. The models are let go before the
    // client closes, and the private home goes last.
    void TearDown() override
    {
        DataMoveHold::release();
        RunningDataMoves::stopAllAndWait();
        Util::setCopyFault({});
        setFolderPicker({});
        platform::DiskLayer::setInstance(nullptr);
        useLanguage(QStringLiteral("en"));
        repo.reset();
        state.reset();
        closeClient();
        home.reset();
    }

    QString path(const QString &relative) const { return sandbox.filePath(relative); }

    // Seven files (the third is executable), a link, a hidden folder, an uninstaller in a
    // subfolder and a DLC folder.
    static void buildGame(const QString &root)
    {
        writeFile(root + "/.dlstorage/state.json", "{}");
        writeFile(root + "/bin/game.bin", QByteArray(4096, 'g'));
        writeFile(root + "/bin/run.sh", "#!/bin/sh\n");
        // Owner read, write and execute plus group read and execute, mode 0750. Snapshots include
        // the mode, so a copy that lost the execute bits would be noticed.
        QFile::setPermissions(root + "/bin/run.sh", QFile::ReadOwner | QFile::WriteOwner
                                                        | QFile::ExeOwner | QFile::ReadGroup
                                                        | QFile::ExeGroup);
        writeFile(root + "/data/level1.pak", QByteArray(2048, '1'));
        writeFile(root + "/data/level2.pak", QByteArray(1024, '2'));
        writeFile(root + "/dlc/7/dlc.pak", "dlc");
        writeFile(root + "/sub/uninst.exe", "uninstall");
        // The link text is relative, so it still leads to the game file once the whole folder has
        // moved.
        QFile::link("bin/game.bin", root + "/current");
    }

    // Writes the records through the two models and the settings store. The last install path is
    // not set by name here, yet recordsAt() expects it to be the root as well.
    void setRecords(const QString &root)
    {
        state->setGameInstallDir(kGame, root);
        repo->setStartupPath(kGame, root + "/bin/game.bin");
        repo->setWorkingDirectory(kGame, root + "/bin");
        repo->setUninstallPath(kGame, root + "/sub/uninst.exe");
        repo->setDlcInstallPath(kGame, kDlc, root + "/dlc/7");
        // Nothing is created at pkg1; only the stored text has to follow the move.
        settings::SettingsStore().setValue(kPackageKey, root + "/pkg1");
    }

    // The records that must follow the folder, in a fixed order.
    QStringList records() const
    {
        return {state->getGameInstallDir(kGame),
                repo->lastInstallPath(kGame),
                repo->startupPath(kGame),
                repo->workingDirectory(kGame),
                repo->uninstallPath(kGame),
                repo->dlcInstallPath(kGame, kDlc),
                settings::SettingsStore().value(kPackageKey).toString()};
    }

    // The order matches records() entry by entry. A new record has to be added to both lists and
    // to setRecords().
    static QStringList recordsAt(const QString &root)
    {
        return {root,
                root,
                root + "/bin/game.bin",
                root + "/bin",
                root + "/sub/uninst.exe",
                root + "/dlc/7",
                root + "/pkg1"};
    }

    KivDataMoveDialog *openDialog(bool waitForTheSize = true)
    {
        auto *dialog = new KivDataMoveDialog(kGame, -1, getMainWindow());
        // Tests read result() and the visibility after the dialog has closed, then delete it
        // themselves.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->open();
        // The source's size comes from the thread pool, and with it the space line.
        if (waitForTheSize && !state->getGameInstallDir(kGame).isEmpty()) {
            // A timeout is reported, but the dialog is still returned. Without an install folder
            // the wait is skipped, because the line stays empty then and the full time would be
            // lost.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !child<QLabel>(dialog, "spaceLabel")->text().isEmpty(); }, kWaitMs));
        }
        return dialog;
    }

    // Finds a widget by object name and reports a missing one by that name.
    template<class T>
    static T *child(QWidget *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Types `text` into the new-folder field and ends the edit.
    static void enterTarget(QWidget *dialog, const QString &text)
    {
        auto *edit = child<QLineEdit>(dialog, "newDirEdit");
        // setText() does not emit editingFinished, so the signal that makes the dialog check the
        // path is emitted by hand.
        edit->setText(text);
        emit edit->editingFinished();
    }

    static QString status(QWidget *dialog) { return child<QLabel>(dialog, "statusLabel")->text(); }
    static QString pathError(QWidget *dialog)
    {
        return child<QLabel>(dialog, "errorLabel")->text();
    }
    static QPushButton *moveButton(QWidget *dialog)
    {
        return child<QPushButton>(dialog, "moveButton");
    }

    static bool waitForStatus(QWidget *dialog, const QString &text)
    {
        return QTest::qWaitFor([&] { return status(dialog) == text; }, kWaitMs);
    }

    // Starts a move to `target` (its parent folder as typed); true once page two shows.
    static bool startMove(QWidget *dialog, const QString &target)
    {
        enterTarget(dialog, target);
        // A button that is off means the path or the space was refused. Callers assert on the
        // result, so they do not wait for a move that did not begin.
        if (!moveButton(dialog)->isEnabled())
            return false;
        moveButton(dialog)->click();
        return child<QStackedWidget>(dialog, "dataMovePages")->currentIndex() == 1;
    }

    static QString moving() { return kivTr("data-move-ing").arg(QStringLiteral("Game")); }
    static QString succeeded() { return kivTr("data-move-success").arg(QStringLiteral("Game")); }

    // Declared first and therefore destroyed last, after everything that may still use files below
    // it.
    QTemporaryDir sandbox;
    std::unique_ptr<SandboxHome> home;
    std::shared_ptr<RepositoryModel> repo;
    std::shared_ptr<GameStateModel> state;
    std::shared_ptr<PlantingDiskLayer> disks;
    QString source;
};

} // namespace

// Runs a table of typed paths through the check and compares the verdict, the message, the error
// icon, the button and the text left in the field. At the end, the disk must be unchanged by the
// checks.
TEST_F(DataMoveDialogTest, PathChecksAndTheNormalisedTarget)
{
    writeFile(path("plain.txt"), "x");
    writeFile(path("dotted/Game/.hidden"), "x");
    QDir().mkpath(path("disk2/empty/Game"));
    // One typed path. A null errorKey means accepted, and mustEnglish switches on the game's
    // must_en_path flag.
    struct Row
    {
        const char *name;
        QString typed;
        const char *errorKey; // null: accepted
        QString shown;        // the field afterwards; empty: as typed
        bool mustEnglish = false;
    };
    // A path not ending in the game's name gets it appended: "disk2/Games" becomes
    // "disk2/Games/Game", while "disk2/game" stays, as letter case is ignored. Some refusals leave
    // the typed text alone; others come after the name was added. The source's parent is one of
    // these: "disk/Games" plus "Game" is the source itself.
    const QList<Row> rows = {
        {"empty", "", "folder-is-empty", ""},
        {"question mark", path("disk2/a?b"), "install-path-warning-tips", ""},
        {"dot in a folder name", path("disk2/v1.0"), nullptr, path("disk2/v1.0/Game")},
        {"dot on a must-English game", path("disk2/v1.0"), "install_path_en_only", "", true},
        {"relative text", "Games/x", "folder-not-invalid", ""},
        {"under a regular file", path("plain.txt/x"), "folder-no-perm", path("plain.txt/x/Game")},
        {"the source in other letter case", path("disk/GAMES/game"), "folder-is-same", ""},
        {"the source's parent", path("disk/Games"), "folder-is-same", source},
        {"a subfolder of the source", path("disk/Games/Game/data"), "folder-is-same",
         path("disk/Games/Game/data/Game")},
        {"a folder holding a dot-file only", path("dotted/Game"), "folder-not-empty", ""},
        {"a folder ending in another letter case", path("disk2/game"), nullptr, ""},
        {"a new folder gets the name", path("disk2/Games"), nullptr, path("disk2/Games/Game")},
        {"an existing empty folder", path("disk2/empty/Game"), nullptr, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Set again for each row, so the flag of the must-English row does not carry over to the
        // next one.
        repo->setGameInfo(kGame, row.mustEnglish
                                     ? QStringLiteral(R"({"app_id":207,"display_name":"Game",)"
                                                      R"("extend_data":{"must_en_path":true}})")
                                     : QStringLiteral(R"({"app_id":207,"display_name":"Game"})"));
        std::unique_ptr<KivDataMoveDialog> dialog(openDialog());
        // The text is set without ending the edit, so the outcome checked below is that of the
        // validatePath() call.
        child<QLineEdit>(dialog.get(), "newDirEdit")->setText(row.typed);
        EXPECT_EQ(dialog->validatePath(row.typed), row.errorKey == nullptr);
        EXPECT_EQ(pathError(dialog.get()), row.errorKey ? kivTr(row.errorKey) : QString());
        EXPECT_EQ(child<QLabel>(dialog.get(), "errorIcon")->isVisible(), row.errorKey != nullptr);
        EXPECT_EQ(child<QLineEdit>(dialog.get(), "newDirEdit")->text(),
                  row.shown.isEmpty() ? row.typed : row.shown);
        if (row.errorKey) {
            EXPECT_FALSE(moveButton(dialog.get())->isEnabled());
        } else {
            EXPECT_EQ(dialog->normalizeTarget(row.typed),
                      row.shown.isEmpty() ? row.typed : row.shown);
        }
        if (QLatin1String(row.name) == QLatin1String("a folder holding a dot-file only")) {
            EXPECT_TRUE(saveShot(dialog.get(), QStringLiteral("KivDataMoveDialog-error")));
        }
    }
    // The source's ancestor that ends with the folder name would take the source inside it.
    setRecords(path("disk/Game/inner/Game"));
    std::unique_ptr<KivDataMoveDialog> dialog(openDialog());
    // The typed folder already ends in the game's name, so nothing is appended, and the recorded
    // source lies two levels below it.
    EXPECT_FALSE(dialog->validatePath(path("disk/Game")));
    EXPECT_EQ(pathError(dialog.get()), kivTr("folder-is-same"));
    EXPECT_FALSE(QFileInfo::exists(path("plain.txt/x"))) << "the probes leave nothing behind";
    // This target was accepted in the table, yet checking it created no folder.
    EXPECT_FALSE(QFileInfo::exists(path("disk2/Games")));
}

TEST_F(DataMoveDialogTest, TheSpaceLineAndTheMoveButton)
{
    // The need is the size of the source tree plus a fixed reserve.
    const qint64 need = Util::directorySize(source) + KivDataMoveDialogViewModel::kSpaceReserve;
    auto *dialog = openDialog();
    auto *space = child<QLabel>(dialog, "spaceLabel");
    auto *icon = child<QLabel>(dialog, "spaceIcon");
    // Empty field: the need alone, normal colour, nothing to move.
    EXPECT_EQ(space->text(), kivTr("need-space") + " " + Util::formatBytes(need, false));
    EXPECT_TRUE(space->styleSheet().contains("#b2ffffff"));
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(moveButton(dialog)->isEnabled());
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("KivDataMoveDialog-empty")));

    struct Row
    {
        const char *name;
        qint64 free;
        bool enough;
    };
    // The limit is strict: free space equal to the need is refused, and one byte more is enough.
    for (const Row &row :
         {Row{"free equals the need", need, false}, Row{"free above", need + 1, true}}) {
        SCOPED_TRACE(row.name);
        // Set before the path is entered, because entering it is what asks the disk layer for the
        // free space.
        disks->setFree(path("disk2/"), row.free);
        enterTarget(dialog, path("disk2/Games"));
        EXPECT_EQ(moveButton(dialog)->isEnabled(), row.enough);
        EXPECT_EQ(icon->isVisible(), !row.enough);
        EXPECT_EQ(space->styleSheet().contains("#EB2F39"), !row.enough);
        EXPECT_EQ(space->text().endsWith(kivTr("space-no-enough")), !row.enough);
        EXPECT_TRUE(
            space->text().contains(kivTr("has-space") + " " + Util::formatBytes(row.free, false)));
        if (!row.enough) {
            EXPECT_TRUE(saveShot(dialog, QStringLiteral("KivDataMoveDialog-no-space")));
        }
    }

    // A target typed on a smaller volume without ending the edit: the button still shows the
    // earlier target's state, the move checks again and starts nothing.
    QDir().mkpath(path("disk3"));
    disks->setFree(path("disk2/"), kPlenty);
    // The third drive has one byte free. The layer is built anew because the fixture's one knows
    // only two drives.
    auto small = std::make_shared<PlantingDiskLayer>(
        QList<platform::FakeDrive>{{path("disk/"), platform::kDriveFixed, true, kPlenty},
                                   {path("disk2/"), platform::kDriveFixed, true, kPlenty},
                                   {path("disk3/"), platform::kDriveFixed, true, 1}},
        QStringLiteral("/"));
    platform::DiskLayer::setInstance(small);
    // The edit is ended here, so the button becomes enabled for a target with enough space.
    enterTarget(dialog, path("disk2/Games"));
    ASSERT_TRUE(moveButton(dialog)->isEnabled());
    // Only the text changes; without editingFinished the button keeps its enabled state and can be
    // clicked.
    child<QLineEdit>(dialog, "newDirEdit")->setText(path("disk3/Games"));
    moveButton(dialog)->click();
    // Page 0 is still shown, no folder was made and the records are unchanged, so the click
    // started no move.
    EXPECT_EQ(child<QStackedWidget>(dialog, "dataMovePages")->currentIndex(), 0);
    EXPECT_FALSE(QFileInfo::exists(path("disk3/Games")));
    EXPECT_EQ(records(), recordsAt(source));
    delete dialog;

    // A game without an install folder: no space line, and nothing to move whatever is typed.
    state->setGameInstallDir(kGame, QString());
    // This openDialog() returns without waiting, since there is no source to measure.
    dialog = openDialog();
    EXPECT_TRUE(child<QLineEdit>(dialog, "oldDirEdit")->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(dialog, "spaceLabel")->text().isEmpty());
    enterTarget(dialog, path("disk2/Games"));
    EXPECT_FALSE(moveButton(dialog)->isEnabled());
    // The path is fine; the button is off for want of a source, so no path error may be shown.
    EXPECT_TRUE(pathError(dialog).isEmpty());
    delete dialog;
}

// The size walk of a large game folder does not hold the GUI thread: the dialog opens at once and
// its space line follows; a path typed meanwhile is checked with the size once it arrives.
TEST_F(DataMoveDialogTest, TheSourcesSizeIsMeasuredOffTheGuiThread)
{
    const qint64 need = Util::directorySize(source) + KivDataMoveDialogViewModel::kSpaceReserve;
    // False leaves out the wait for the size, so the dialog is seen as it is straight after
    // opening.
    auto *dialog = openDialog(false);
    auto *space = child<QLabel>(dialog, "spaceLabel");
    EXPECT_TRUE(space->text().isEmpty());
    enterTarget(dialog, path("disk2/Games"));
    EXPECT_TRUE(pathError(dialog).isEmpty());
    // An accepted path is not enough: until the size is known, the space cannot be judged and the
    // button stays off.
    EXPECT_FALSE(moveButton(dialog)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !space->text().isEmpty(); }, kWaitMs));
    // Only the beginning is compared, because a target has been entered and the free space follows
    // the need.
    EXPECT_TRUE(space->text().startsWith(kivTr("need-space") + " " + Util::formatBytes(need, false)));
    EXPECT_TRUE(space->text().contains(kivTr("has-space")));
    EXPECT_TRUE(moveButton(dialog)->isEnabled());
    delete dialog;

    // A size that arrives after a refused path leaves the button off.
    writeFile(path("taken/Game/mine.txt"), "x");
    dialog = openDialog(false);
    enterTarget(dialog, path("taken/Game"));
    EXPECT_EQ(pathError(dialog), kivTr("folder-not-empty"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !child<QLabel>(dialog, "spaceLabel")->text().isEmpty(); }, kWaitMs));
    EXPECT_FALSE(moveButton(dialog)->isEnabled());
    delete dialog;
}

TEST_F(DataMoveDialogTest, ALongCurrentFolderIsCutWithAnEllipsis)
{
    // The repeated part alone is 8 × 26 = 208 characters, too wide for the field.
    const QString deep = path("disk/" + QStringLiteral("a-rather-long-folder-name/").repeated(8)
                              + "Game");
    ASSERT_TRUE(QDir().mkpath(deep));
    state->setGameInstallDir(kGame, deep);
    auto *dialog = openDialog();
    const QString shown = child<QLineEdit>(dialog, "oldDirEdit")->text();
    // U+2026 is the ellipsis, one character.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // With the ellipsis taken off, the rest must be the start of the real path, so the cut is at
    // the end and not in the middle.
    EXPECT_TRUE(QDir::toNativeSeparators(deep).startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("KivDataMoveDialog-long-folder")));
    delete dialog;
}

TEST_F(DataMoveDialogTest, ARenameOnOneFileSystemMovesTheFolderAndEveryRecord)
{
    // Cleared first, so a non-empty path later shows that the move made the shortcut.
    repo->setShortcutPath(kGame, QString());
    LogCapture log;
    auto *dialog = openDialog();
    QList<int> values;
    // Connected before the move starts, so the first value is recorded as well.
    QObject::connect(child<QProgressBar>(dialog, "moveProgress"), &QProgressBar::valueChanged,
                     dialog, [&](int v) { values << v; });
    // Taken before the move; afterwards the source is gone and there would be nothing to compare
    // with.
    const Snapshot tree = snapshotOf(source);
    const QString target = path("disk2/Games/Game");
    ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
    // The outcome reaches the dialog through the event loop, so right after the click the moving
    // text still stands.
    EXPECT_EQ(status(dialog), moving());
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("KivDataMoveDialog-moving")));
    ASSERT_TRUE(waitForStatus(dialog, succeeded()));
    EXPECT_EQ(values, QList<int>({0, 100})) << "a rename reports no steps";
    EXPECT_TRUE(child<QPushButton>(dialog, "confirmButton")->isVisible());
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("KivDataMoveDialog-success")));
    EXPECT_EQ(snapshotOf(target), tree);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(records(), recordsAt(target));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !repo->shortcutPath(kGame).isEmpty(); }, kWaitMs))
        << "the desktop shortcut is rebuilt";
    // Delivers what is still queued, so a second shortcut request would show up in the count
    // below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log.count("Create ShortCut gameName:"), 1) << "once";
    child<QPushButton>(dialog, "confirmButton")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    delete dialog;
}

TEST_F(DataMoveDialogTest, ACopyAcrossFileSystemsReportsProgressAndMovesEverything)
{
    // The last member makes the move copy although both folders are on one file system. With 0 and
    // NoError no failure is raised.
    Util::setCopyFault({0, QFileDevice::NoError, {}, true});
    auto *dialog = openDialog();
    auto *bar = child<QProgressBar>(dialog, "moveProgress");
    QList<int> values;
    QObject::connect(bar, &QProgressBar::valueChanged, dialog, [&](int v) { values << v; });
    const Snapshot tree = snapshotOf(source);
    const QString target = path("disk2/Games/Game");
    ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
    ASSERT_TRUE(waitForStatus(dialog, succeeded()));
    // valueChanged comes only when the value changes, so four entries mean at least two steps
    // besides the start and the end.
    EXPECT_GE(values.size(), 4);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.last(), 100);
    EXPECT_EQ(snapshotOf(target), tree);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(records(), recordsAt(target));
    delete dialog;
}

// In every row the stop comes after the third of seven files. The copied part must go, the source
// and records must stay, and whatever the copy did not create must be left alone: an existing
// target folder or a foreign file.
TEST_F(DataMoveDialogTest, AStopDuringTheCopyRollsBackOnlyWhatTheCopyMade)
{
    Util::setCopyFault({0, QFileDevice::NoError, {}, true});
    struct Row
    {
        const char *name;
        bool targetExists;
        bool plantForeignFile;
    };
    const Row rows[] = {
        {"new target", false, false},
        {"an existing empty target", true, false},
        {"a foreign file put in while held", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The row's name is part of the path, so what one row leaves behind cannot affect the
        // next.
        const QString target = path(QStringLiteral("disk2/%1/Game").arg(row.name));
        if (row.targetExists)
            QDir().mkpath(target);
        const Snapshot tree = snapshotOf(source);
        QPointer<KivDataMoveDialog> dialog = openDialog();
        DataMoveHold::arm(DataMoveHold::Point::AfterFile, 3);
        ASSERT_TRUE(startMove(dialog, QFileInfo(target).path()));
        // From here the thread stands still with part of the files copied, so the stop lands at a
        // known place.
        ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
        if (row.plantForeignFile)
            writeFile(target + "/bin/foreign.txt", "mine");
        QTest::keyClick(dialog, Qt::Key_Escape);
        // The held thread cannot have answered yet, so this shows the dialog's own reaction to
        // Escape.
        EXPECT_EQ(status(dialog), kivTr("data-move-stoping"));
        EXPECT_FALSE(dialog->closeButton()->isEnabled());
        EXPECT_TRUE(saveShot(dialog, QStringLiteral("KivDataMoveDialog-stopping")));
        // Stopping is final: neither Escape nor a passive logout closes the dialog meanwhile.
        QTest::keyClick(dialog, Qt::Key_Escape);
        emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(status(dialog), kivTr("data-move-stoping"));
        // The thread notices the stop only when it runs on; the rollback happens after this.
        DataMoveHold::release();
        // The stopped text must be seen first; the dialog then closes by itself as rejected.
        ASSERT_TRUE(waitForStatus(dialog, kivTr("data-move-stoped")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, kWaitMs));
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        delete dialog;

        // Contents, links and modes of the source are as before, so the next row can start from it
        // again.
        EXPECT_EQ(snapshotOf(source), tree);
        EXPECT_EQ(records(), recordsAt(source));
        if (row.plantForeignFile) {
            const Snapshot left = snapshotOf(target);
            // Only the foreign file and the folder holding it remain. The keys are sorted, so the
            // list has a fixed order.
            EXPECT_EQ(left.keys(), QStringList({"bin", "bin/foreign.txt"}));
        } else {
            // A target that existed before the move stays as an empty folder; one the move created
            // is gone.
            EXPECT_EQ(QFileInfo(target).isDir(), row.targetExists);
            EXPECT_TRUE(isEmptyOrMissing(target));
        }
        if (!row.targetExists && !row.plantForeignFile) {
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).path())) << "moveTo's parent removed";
        }
    }
}

TEST_F(DataMoveDialogTest, AStopAfterTheCopyCompletedLeavesTheMoveInPlace)
{
    Util::setCopyFault({0, QFileDevice::NoError, {}, true});
    const Snapshot tree = snapshotOf(source);
    const QString target = path("disk2/Games/Game");
    auto *dialog = openDialog();
    // At this point the copy is complete and the records have moved, but the source still exists.
    DataMoveHold::arm(DataMoveHold::Point::BeforeSourceRemoval);
    ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
    ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
    // The dialog shows the stopping text at once, though the move is past the point of going back
    // and will end as a success.
    dialog->reject();
    EXPECT_EQ(status(dialog), kivTr("data-move-stoping"));
    DataMoveHold::release();
    ASSERT_TRUE(waitForStatus(dialog, succeeded()));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(snapshotOf(target), tree);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(records(), recordsAt(target));
    // After the end, reject() closes the dialog instead of asking for a stop.
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

// What a kill during the copy leaves: the record of the move and part of the copy. The state is
// taken while the move is held after its third file, then put back after the move was stopped.
TEST_F(DataMoveDialogTest, ACopyCutOffByAKillIsRemovedAtTheNextStartOrBeforeTheNextMoveThere)
{
    Util::setCopyFault({0, QFileDevice::NoError, {}, true});
    // The folder below the cache location in which the records of running moves are kept.
    const QString journal = Util::File::writeLocation(Util::File::kCache) + "/datamove";
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "next start" : "next move there");
        // The flag goes into the path as 1 or 0, giving the two rounds separate targets.
        const QString target = path(QStringLiteral("disk2/%1/Game").arg(atStart));
        const Snapshot tree = snapshotOf(source);
        QPointer<KivDataMoveDialog> dialog = openDialog();
        DataMoveHold::arm(DataMoveHold::Point::AfterFile, 3);
        ASSERT_TRUE(startMove(dialog, QFileInfo(target).path()));
        ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
        const QString left = path("left");
        // The scratch copy of the first round is removed before the second one is saved.
        Util::removeTree(left);
        ASSERT_TRUE(Util::copyTree(QFileInfo(target).path(), left + "/target", false, true));
        ASSERT_TRUE(Util::copyTree(journal, left + "/journal", false, true));
        // A real stop ends the thread properly and cleans up after itself, which is why both trees
        // were saved beforehand.
        dialog->reject();
        DataMoveHold::release();
        ASSERT_TRUE(waitForStatus(dialog, kivTr("data-move-stoped")));
        delete dialog;
        // The partial copy and its journal are put back together; the journal is what tells the
        // copied files from others.
        ASSERT_TRUE(Util::copyTree(left + "/target", QFileInfo(target).path(), false, true));
        ASSERT_TRUE(Util::copyTree(left + "/journal", journal, false, true));
        // Makes sure there is something to recover, or the checks below would pass on an empty
        // folder.
        ASSERT_GE(snapshotOf(target).size(), 3);

        if (atStart) {
            // A file the player put there meanwhile is no part of the copy.
            writeFile(target + "/bin/foreign.txt", "mine");
            // Stands for the next start: the copied files go, while the foreign file, the source
            // and the records stay.
            DataMoveJournal::recoverAll();
            EXPECT_EQ(snapshotOf(target).keys(), QStringList({"bin", "bin/foreign.txt"}));
            EXPECT_EQ(snapshotOf(source), tree);
            EXPECT_EQ(records(), recordsAt(source));
        } else {
            dialog = openDialog();
            // The leftover would make the target count as not empty. That the move starts shows it
            // was removed first.
            ASSERT_TRUE(startMove(dialog, QFileInfo(target).path())) << pathError(dialog).toStdString();
            ASSERT_TRUE(waitForStatus(dialog, succeeded()));
            EXPECT_EQ(snapshotOf(target), tree);
            EXPECT_EQ(records(), recordsAt(target));
            delete dialog;
        }
        EXPECT_FALSE(DataMoveJournal::has(target));
    }
}

// The other places a kill can cut a move: after the rename, before the records moved; after the
// records moved, while the source is being removed.
TEST_F(DataMoveDialogTest, AKilledRenameGoesBackAndACommittedMoveStays)
{
    const Snapshot tree = snapshotOf(source);
    const QString target = path("disk/Elsewhere/Game");
    QDir().mkpath(QFileInfo(target).path());
    // The journal names the game, both places and the folders made for the move: the target's
    // parent and the target.
    ASSERT_TRUE(DataMoveJournal::begin({kGame, source, target, {QFileInfo(target).path(), target}}));
    // The rename is done by hand and the records are left alone, which is the state just after a
    // rename and before the commit.
    ASSERT_TRUE(QDir().rename(source, target));
    // The records still name the source, so the folder is renamed back and the listed parent
    // folder is removed.
    DataMoveJournal::recoverAll();
    EXPECT_EQ(snapshotOf(source), tree);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).path()));
    EXPECT_EQ(records(), recordsAt(source));
    EXPECT_FALSE(DataMoveJournal::has(target));

    // Second state: a full copy at the target, the records moved, and the source already missing a
    // file.
    ASSERT_TRUE(Util::copyTree(source, target, false, true));
    ASSERT_TRUE(DataMoveJournal::begin({kGame, source, target, {}}));
    setRecords(target);
    QFile::remove(source + "/bin/game.bin");
    // The records name the target now, so the move counts as done. Going back would leave the game
    // without game.bin.
    DataMoveJournal::recoverAll();
    EXPECT_EQ(snapshotOf(target), tree);
    EXPECT_EQ(records(), recordsAt(target));
    EXPECT_FALSE(DataMoveJournal::has(target));
}

namespace {

// The install folder as the settings file on disk holds it: read from a copy of the file, since
// every settings object of the process on the file itself shares the values not yet written.
QString installPathOnDisk()
{
    const QString file = settings::SettingsStore().fileName();
    const QString copy = file + QStringLiteral(".read");
    // QFile::copy does not overwrite, so a copy left from an earlier call has to go first.
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        return QStringLiteral("<no settings file>");
    // The format is named because the copy's ending does not tell it.
    const QString path
        = QSettings(copy, QSettings::IniFormat).value(QStringLiteral("game/207/InstallPath")).toString();
    QFile::remove(copy);
    return path;
}

} // namespace

// Each row moves the game forth and back. Forth, the move is held before the source is removed, to
// read the settings file at that moment. Back, the file is made unwritable before the commit, and
// the move must fail with the game and its records still at the place it came from.
TEST_F(DataMoveDialogTest, TheRecordsReachTheDiskBeforeTheSourceGoesAndAFailedWriteKeepsTheSource)
{
    const struct
    {
        const char *name;
        bool acrossFileSystems;
    } rows[] = {{"rename", false}, {"copy", true}};
    const QString target = path("disk2/Games/Game");
    const QString settingsFile = settings::SettingsStore().fileName();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Util::setCopyFault({0, QFileDevice::NoError, {}, row.acrossFileSystems});
        const Snapshot tree = snapshotOf(source);

        // The removal of the source starts only once the file holds the new place.
        auto *dialog = openDialog();
        DataMoveHold::arm(DataMoveHold::Point::BeforeSourceRemoval);
        ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
        ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
        // Read from the file rather than from the models: after a crash at this point, only what
        // is on disk would count.
        EXPECT_EQ(installPathOnDisk(), target);
        DataMoveHold::release();
        ASSERT_TRUE(waitForStatus(dialog, succeeded()));
        EXPECT_EQ(snapshotOf(target), tree);
        delete dialog;

        // Back, with a settings file that cannot be written when the move commits.
        dialog = openDialog();
        // Held after the data has been moved and before the records are written, the last moment
        // to spoil the settings file.
        DataMoveHold::arm(DataMoveHold::Point::BeforeCommit);
        ASSERT_TRUE(startMove(dialog, path("disk/Games")));
        ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
        ASSERT_TRUE(QFile::remove(settingsFile));
        // A folder under the file's name makes the write fail whatever rights the test runs with;
        // a read-only flag would not stop root.
        ASSERT_TRUE(QDir().mkdir(settingsFile));
        DataMoveHold::release();
        const QString failed = kivTr("data-move-failed").arg(QStringLiteral("Game"));
        // Only the beginning is compared; the reason follows it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return status(dialog).startsWith(failed); }, kWaitMs));
        EXPECT_EQ(snapshotOf(target), tree) << "the game stays where its records say";
        EXPECT_FALSE(QFileInfo::exists(source));
        // The records in memory must also be back at the old place, not merely the file left
        // unwritten.
        EXPECT_EQ(records(), recordsAt(target));
        ASSERT_TRUE(QDir().rmdir(settingsFile));
        delete dialog;

        // The file can be written again: the records come back to where the game is.
        ASSERT_TRUE(repo->sync());
        EXPECT_EQ(installPathOnDisk(), target);
        // Brings the game back by hand, so the next row starts from the usual source.
        ASSERT_TRUE(Util::moveDirectory(target, source));
        setRecords(source);
    }
}

TEST_F(DataMoveDialogTest, AFailedCopyShowsItsReasonAndKeepsTheSource)
{
    struct Row
    {
        const char *name;
        QFileDevice::FileError code;
        const char *text;
        const char *language;
        QString reason;
    };
    // An open error and a resource error are told as a full disk, a write error as a full cache.
    // Any other kind shows its code and text: PermissionsError is 13, so the last row expects 13
    // and "x". That reason is spelled out because the table is built while English is still on.
    const QList<Row> rows = {
        {"full disk", QFileDevice::OpenError, "Cannot create /x for output", "en",
         kivTr("disk-not-enough")},
        {"block write", QFileDevice::WriteError, "Failure to write block", "en",
         kivTr("cache-not-enough")},
        {"full disk in the middle of a file", QFileDevice::ResourceError,
         "Failure to write block: No space left on device", "en", kivTr("disk-not-enough")},
        {"other kind", QFileDevice::PermissionsError, "x", "zh_Hans", QStringLiteral("错误码：13，x")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        useLanguage(QLatin1String(row.language));
        // The failure is raised at the third file, so there are copied files to roll back.
        Util::setCopyFault({3, row.code, QString::fromLatin1(row.text), true});
        const Snapshot tree = snapshotOf(source);
        auto *dialog = openDialog();
        ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
        const QString failed = kivTr("data-move-failed").arg(QStringLiteral("Game"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return status(dialog).startsWith(failed); }, kWaitMs));
        EXPECT_EQ(status(dialog), failed + row.reason);
        EXPECT_TRUE(child<QPushButton>(dialog, "modifyPathButton")->isVisible());
        EXPECT_TRUE(child<QPushButton>(dialog, "progressCancelButton")->isVisible());
        EXPECT_TRUE(
            saveShot(dialog, QStringLiteral("KivDataMoveDialog-failed-%1").arg(row.language)));
        EXPECT_EQ(snapshotOf(source), tree);
        // The parent folder made for the move is gone as well.
        EXPECT_FALSE(QFileInfo::exists(path("disk2/Games")));
        EXPECT_EQ(records(), recordsAt(source));
        child<QPushButton>(dialog, "modifyPathButton")->click();
        // The button leads back to the first page, where another target can be entered.
        EXPECT_EQ(child<QStackedWidget>(dialog, "dataMovePages")->currentIndex(), 0);
        delete dialog;
    }
}

TEST_F(DataMoveDialogTest, ATargetThatCannotBeCreatedFailsAtOnce)
{
    auto *dialog = openDialog();
    // The target passes its check here, while nothing is in the way yet.
    enterTarget(dialog, path("disk2/Games"));
    ASSERT_TRUE(moveButton(dialog)->isEnabled());
    // Between the check and the move, a file takes the place of the target's parent.
    disks->beforeAnswer = [&] {
        // Runs at the free-space question asked by the click below, so the path turns bad after it
        // was accepted.
        writeFile(path("disk2/Games"), "in the way");
    };
    moveButton(dialog)->click();
    // Read without any wait: this failure is reported within the click.
    EXPECT_EQ(status(dialog),
              kivTr("data-move-failed").arg(QStringLiteral("Game")) + kivTr("folder-no-perm"));
    EXPECT_TRUE(child<QPushButton>(dialog, "modifyPathButton")->isVisible());
    EXPECT_EQ(records(), recordsAt(source));
    // No move is running after the failure, so Escape closes the dialog instead of starting a
    // stop.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    delete dialog;
}

TEST_F(DataMoveDialogTest, AMoveFinishesWithoutItsDialog)
{
    Util::setCopyFault({0, QFileDevice::NoError, {}, true});
    const Snapshot tree = snapshotOf(source);
    const QString target = path("disk2/Games/Game");
    struct Row
    {
        const char *name;
        DataMoveHold::Point point;
        int file;
        bool completes;
    };
    // The rolled-back row comes first because it leaves the source in place for the second; the
    // second moves it away.
    const Row rows[] = {
        {"gone after file 3: rolled back", DataMoveHold::Point::AfterFile, 3, false},
        {"gone before the commit: completed", DataMoveHold::Point::BeforeCommit, 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *dialog = openDialog();
        DataMoveHold::arm(row.point, row.file);
        ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
        ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
        // The dialog is destroyed while the thread is held, so the rest of the move runs without
        // it.
        delete dialog;
        // Must come before the wait below, which would not return while the thread is held.
        DataMoveHold::release();
        // The shutdown wait returns once the thread has finished its work.
        RunningDataMoves::stopAllAndWait();
        if (row.completes) {
            EXPECT_EQ(snapshotOf(target), tree);
            EXPECT_FALSE(QFileInfo::exists(source));
            EXPECT_EQ(records(), recordsAt(target));
        } else {
            // Without its dialog an unfinished copy is undone, down to the folder made for it.
            EXPECT_EQ(snapshotOf(source), tree);
            EXPECT_FALSE(QFileInfo::exists(path("disk2/Games")));
            EXPECT_EQ(records(), recordsAt(source));
        }
        // Whatever was queued for the gone dialog is dropped.
        QCoreApplication::processEvents();
    }
}

// Sees the exit's loading window show and hide; runs `onShown` when it first shows.
class ExitWindowWatch : public QObject
{
public:
    // Installed on the application, the filter sees the events of a window that the exit code
    // creates itself and the test cannot reach.
    ExitWindowWatch() { qApp->installEventFilter(this); }
    ~ExitWindowWatch() override { qApp->removeEventFilter(this); }

    QPointer<KivLoadingDialog> window;
    QString title;
    QString text;
    // Starts as true, so a window that was not seen cannot pass for one without a close button.
    bool closeShown = true;
    int shows = 0;
    std::function<void()> onShown;
    std::function<void()> onHidden;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *loading = qobject_cast<KivLoadingDialog *>(watched);
        if (!loading)
            return false;
        if (event->type() == QEvent::Show) {
            // The texts are copied at this moment because the window no longer exists when the
            // exit's wait returns.
            window = loading;
            title = loading->titleLabel()->text();
            text = loading->findChild<QLabel *>(QStringLiteral("DarkText1"))->text();
            closeShown = loading->closeButton()->isVisible();
            // The count includes every show, but the callback runs at the first one only.
            if (++shows == 1 && onShown)
                onShown();
        } else if (event->type() == QEvent::Hide && onHidden) {
            onHidden();
        }
        // The event is passed on; the filter only watches.
        return false;
    }
};

TEST_F(DataMoveDialogTest, TheExitShowsTheStopOfARunningMoveUntilTheMoveHasEnded)
{
    Util::setCopyFault({0, QFileDevice::NoError, {}, true});
    const Snapshot tree = snapshotOf(source);
    const QString target = path("disk2/Games/Game");
    struct Row
    {
        const char *name;
        DataMoveHold::Point point;
        int file;
        bool completes;
    };
    const Row rows[] = {
        {"held after file 3: rolled back", DataMoveHold::Point::AfterFile, 3, false},
        {"held before the commit: completed", DataMoveHold::Point::BeforeCommit, 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *dialog = openDialog();
        DataMoveHold::arm(row.point, row.file);
        ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
        ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
        // The dialog's loop has ended with the client's: the dialog is gone, the move runs on.
        delete dialog;

        // The move is let go only once the window shows; the window must then stay until the
        // move's thread has done its last work.
        ExitWindowWatch watch;
        bool shot = false;
        // DataMoveExitWait::run() keeps this thread until the move ends, so the release has to
        // come from inside it, at the window's first show.
        watch.onShown = [&] {
            shot = saveShot(watch.window, QStringLiteral("DataMoveExitWait"));
            DataMoveHold::release();
        };
        bool endedWhenHidden = false;
        // Takes the state at the moment of hiding: the records moved, or the partial copy gone. A
        // window that closed too early would leave this false.
        watch.onHidden = [&] {
            endedWhenHidden = row.completes ? records() == recordsAt(target)
                                            : !QFileInfo::exists(path("disk2/Games"));
        };
        DataMoveExitWait::run();

        EXPECT_EQ(watch.shows, 1);
        EXPECT_EQ(watch.title, kivTr("data-move-dir"));
        EXPECT_EQ(watch.text, kivTr("data-move-stoping"));
        EXPECT_FALSE(watch.closeShown);
        EXPECT_TRUE(shot);
        EXPECT_TRUE(endedWhenHidden);
        // The window has been deleted by the time run() returns.
        EXPECT_TRUE(watch.window.isNull());
        if (row.completes) {
            EXPECT_EQ(snapshotOf(target), tree);
            EXPECT_FALSE(QFileInfo::exists(source));
        } else {
            EXPECT_EQ(snapshotOf(source), tree);
            EXPECT_EQ(records(), recordsAt(source));
        }
        QCoreApplication::processEvents();
    }

    // All threads of the rows above have ended, so the wait has nothing to wait for and must not
    // flash a window.
    SCOPED_TRACE("no move running: no window");
    ExitWindowWatch watch;
    DataMoveExitWait::run();
    EXPECT_EQ(watch.shows, 0);
}

// There are no bytes to measure progress by, yet the bar must reach 100 and the empty folder
// itself must arrive.
TEST_F(DataMoveDialogTest, AnEmptyFolderMovesAtOneHundredPercent)
{
    Util::setCopyFault({0, QFileDevice::NoError, {}, true});
    const QString empty = path("disk/Empty/Game");
    QDir().mkpath(empty);
    // Only the records are pointed at the empty folder; the files built by SetUp stay where they
    // are and are not part of this move.
    setRecords(empty);
    auto *dialog = openDialog();
    ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
    ASSERT_TRUE(waitForStatus(dialog, succeeded()));
    EXPECT_EQ(child<QProgressBar>(dialog, "moveProgress")->value(), 100);
    EXPECT_TRUE(QFileInfo(path("disk2/Games/Game")).isDir());
    EXPECT_FALSE(QFileInfo::exists(empty));
    delete dialog;
}

TEST_F(DataMoveDialogTest, BrowsingPutsThePickedFolderInAndChecksIt)
{
    // The picker is expected to start at the default game path.
    repo->setDefaultGamePath(path("disk2"));
    QString startedAt;
    setFolderPicker([&](QWidget *parent, const QString &start) {
        EXPECT_EQ(parent, nullptr);
        startedAt = start;
        return path("disk2/Games");
    });
    auto *dialog = openDialog();
    child<QPushButton>(dialog, "browseButton")->click();
    EXPECT_EQ(startedAt, path("disk2"));
    // A picked folder is treated like a typed one: the game's name is appended and the button
    // follows the check.
    EXPECT_EQ(child<QLineEdit>(dialog, "newDirEdit")->text(), path("disk2/Games/Game"));
    EXPECT_TRUE(moveButton(dialog)->isEnabled());

    // An empty result is how the picker reports a cancel.
    setFolderPicker([](QWidget *, const QString &) { return QString(); });
    child<QPushButton>(dialog, "browseButton")->click();
    EXPECT_EQ(child<QLineEdit>(dialog, "newDirEdit")->text(), path("disk2/Games/Game"))
        << "a cancelled picker changes nothing";
    delete dialog;
}

TEST_F(DataMoveDialogTest, GalleryOfBothPagesInBothLanguages)
{
    for (const char *language : {"en", "zh_Hans"}) {
        SCOPED_TRACE(language);
        useLanguage(QLatin1String(language));
        // The first language's round leaves the game on the second drive, so both folders are
        // emptied and the game is built again at the source.
        Util::removeTree(path("disk"));
        Util::removeTree(path("disk2"));
        buildGame(source);
        setRecords(source);
        // Also clears the failure that the previous round set for its last picture.
        Util::setCopyFault({0, QFileDevice::NoError, {}, true});
        const auto shot = [&](QWidget *dialog, const char *variant) {
            EXPECT_TRUE(
                saveShot(dialog, QStringLiteral("KivDataMoveDialog-gallery-%1-%2")
                                     .arg(QLatin1String(variant), QLatin1String(language))));
        };

        auto *dialog = openDialog();
        shot(dialog, "1-empty");
        // One byte free makes the space line red.
        disks->setFree(path("disk2/"), 1);
        enterTarget(dialog, path("disk2/Games"));
        shot(dialog, "2-red-space");
        disks->setFree(path("disk2/"), kPlenty);
        enterTarget(dialog, QStringLiteral("relative"));
        shot(dialog, "3-error-line");
        DataMoveHold::arm(DataMoveHold::Point::AfterFile, 4);
        ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
        ASSERT_TRUE(DataMoveHold::waitUntilHeld(kWaitMs));
        // The progress travels from the held thread through the event loop; without this wait the
        // picture could show an empty bar.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return child<QProgressBar>(dialog, "moveProgress")->value() > 0; }, kWaitMs));
        shot(dialog, "4-moving");
        // The thread is still held, so the stopping state stays for the picture.
        dialog->reject();
        shot(dialog, "5-stopping");
        DataMoveHold::release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, kWaitMs));
        delete dialog;

        dialog = openDialog();
        ASSERT_TRUE(startMove(dialog, path("disk2/Games")));
        ASSERT_TRUE(waitForStatus(dialog, succeeded()));
        shot(dialog, "6-success");
        delete dialog;

        // Now the second file fails. The game lies on the second drive after the success above, so
        // this move goes from there to a new folder on the first.
        Util::setCopyFault({2, QFileDevice::ResourceError, QStringLiteral("x"), true});
        dialog = openDialog();
        ASSERT_TRUE(startMove(dialog, path("disk/Other")));
        const QString failed = kivTr("data-move-failed").arg(QStringLiteral("Game"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return status(dialog).startsWith(failed); }, kWaitMs));
        shot(dialog, "7-failure");
        delete dialog;
    }
}
