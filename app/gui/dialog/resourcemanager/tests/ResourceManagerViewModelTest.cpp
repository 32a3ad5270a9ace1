/*
 * Drives the resource manager's view model and checks what it hands to a recording delegate, so no
 * dialog has to be built. Package states come from buildPackageStates or from a load of the game
 * folder; the player's choices and the patcher's reports then change them, and the resulting
 * cards, overview and progress land in the delegate's fields. The base fixture supplies a
 * temporary game folder and a fake disk with a chosen amount of free space. The model is
 * initialised after that setup and shut down before the disk layer is taken away.
 */
#include "ResourceManagerDialogViewModel.h"

#include "ControlStyle.h"
#include "GameStateModel.h"
#include "KivToast.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "ResourceManagerTest.h"
#include "T559Model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include <map>
#include <tuple>

namespace {

using Status = ResourcePackageStatus;
using Card = CardActionState;
// applyNextActionStatus takes the choice as a plain int, which lets a test also pass a number that
// is neither of these two.
constexpr int kKeep = static_cast<int>(NextActionState::kNextKeep);
constexpr int kRemove = static_cast<int>(NextActionState::kNextRemove);

// What the view model told its dialog.
class RecordingDelegate : public ResourceManagerDialogViewModel::Delegate
{
public:
    struct Progress
    {
        QString key;
        // The card's action code; the tests below meet 0 for required, 3 for waiting, 4 for
        // downloading and 6 for downloaded.
        int code;
        // On a scale of 0 to 100, while the patcher's reports carry a fraction: a report of 0.25
        // arrives here as 25.
        float percent;
    };

    void onCoreCards(const std::vector<ResourceCardInfo> &cards) override
    {
        core = cards;
        ++cardCalls;
    }
    void onExtendedCards(const std::vector<ResourceCardInfo> &cards) override
    {
        extended = cards;
        ++cardCalls;
    }
    // The tuple is overwritten while the counter goes on rising, so a test can tell an unchanged
    // overview from one that was not published again.
    void onOverview(std::int64_t selected, std::int64_t total, std::int64_t free,
                    bool insufficient) override
    {
        overview = {selected, total, free, insufficient};
        ++overviews;
    }
    // Appends in call order; tests rely on that order and clear the list where just the new
    // reports matter.
    void onCardProgress(const QString &key, int code, float percent) override
    {
        progress.push_back({key, code, percent});
    }
    void confirmExit() override {}
    void closeDialog() override { ++closes; }
    QWidget *dialogWidget() override { return nullptr; }

    std::vector<ResourceCardInfo> core;
    std::vector<ResourceCardInfo> extended;
    // No byte count is negative, so the -1 values cannot pass for an overview the model published.
    std::tuple<std::int64_t, std::int64_t, std::int64_t, bool> overview{-1, -1, -1, false};
    std::vector<Progress> progress;
    int overviews = 0;
    int cardCalls = 0;
    int closes = 0;
};

// Category 0 puts a package among the core cards and 1 among the extended ones. With the name left
// empty, the model shows the key instead.
ResourcePackageInfo info(const char *key, int category, bool required = false,
                         const char *name = "")
{
    return {key, name, category, required};
}

class ResourceManagerViewModelTest : public ResourceManagerTest
{
protected:
    void SetUp() override
    {
        ResourceManagerTest::SetUp();
        model->init(kGame);
    }
    // Runs after each test, so a test that drops the model has to put another in its place, or
    // this call would go through a null pointer.
    void TearDown() override
    {
        model->shutdown();
        ResourceManagerTest::TearDown();
    }

    // at() throws for a key the model does not hold, so a skipped package fails the test instead
    // of passing with some default status.
    Status status(const char *key) const { return model->packages().at(key).status; }
    // The status without the player's pending choice; the model has unsaved changes where the two
    // differ.
    Status initialStatus(const char *key) const { return model->packages().at(key).initialStatus; }

    // One core package "pkg" (required), one "base", and optional packages, each of 100 MB.
    void build(const std::vector<ResourcePackageInfo> &extra, const PatchConfLists &lists,
               const QString &active = {})
    {
        // The core packages come first, so delegate.core[0] is the required one; the extra
        // packages follow in their given order.
        std::vector<ResourcePackageInfo> infos{info("pkg", 0, true, "基础资源"), info("base", 0)};
        infos.insert(infos.end(), extra.begin(), extra.end());
        std::unordered_map<std::string, std::int64_t> sizes;
        for (const auto &entry : infos)
            sizes[entry.key] = 100 * kMB;
        model->buildPackageStates(infos, sizes, lists, active);
    }

    // A missing file gives an empty object, whose lists read as empty, so a comparison with
    // expected keys fails without a crash.
    QJsonObject patchConfOnDisk() const
    {
        QFile file(QDir(gameRoot.path()).filePath(QStringLiteral("LocalData/patch_conf.json")));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }

    // Declared before the model, which is given a plain pointer to it: members are destroyed in
    // reverse order, so the delegate goes last.
    RecordingDelegate delegate;
    std::shared_ptr<ResourceManagerDialogViewModel> model
        = std::make_shared<ResourceManagerDialogViewModel>(&delegate);
};

QStringList texts(const QJsonValue &array)
{
    QStringList list;
    for (const QJsonValue &value : array.toArray())
        list << value.toString();
    return list;
}

} // namespace

// Puts several packages into more than one list, so that the precedence of the rules decides.
// Required beats deleting and present for "pkg", deleting beats present for "del", being fetched
// beats present for "act", and waiting beats present for "have".
TEST_F(ResourceManagerViewModelTest, EachPackageTakesTheFirstStatusThatApplies)
{
    PatchConfLists lists;
    lists.pkg_name_list = {"pkg", "del", "have", "act"};
    lists.deleting_list = {"del", "pkg"};
    // "dl" stands in the downloading list but is not the package named as active, so it is
    // expected as waiting.
    lists.downloading_list = {"dl"};
    lists.waiting_list = {"wait", "have"};
    build({info("del", 1), info("act", 1), info("dl", 1), info("wait", 1), info("have", 1),
           info("none", 1, false, "无名"), info("", 1), info("none", 1)},
          lists, QStringLiteral("ACT"));

    const std::map<std::string, Status> expected = {
        {"pkg", Status::kRequired},    {"base", Status::kNotDownloaded}, {"del", Status::kDeleting},
        {"act", Status::kDownloading}, {"dl", Status::kWaiting},         {"wait", Status::kWaiting},
        {"have", Status::kWaiting},    {"none", Status::kNotDownloaded},
    };
    // Two packages from build and eight extras make ten entries; the empty key and the second
    // "none" fall away, which leaves eight.
    ASSERT_EQ(model->packages().size(), expected.size()) << "empty and repeated keys are skipped";
    for (const auto &[key, want] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(model->packages().at(key).status, want);
        EXPECT_EQ(model->packages().at(key).initialStatus, want);
    }
    EXPECT_EQ(model->packages().at("none").displayName, "无名") << "the first entry counts";
    EXPECT_EQ(model->packages().at("base").displayName, "base") << "the key stands in";
    EXPECT_FLOAT_EQ(model->progress().at("pkg"), 1.0f);
    EXPECT_FLOAT_EQ(model->progress().at("act"), 0.0f);
    EXPECT_FALSE(model->hasUnsavedChanges());

    // The cards carry the table's codes, in list order; core and extended apart.
    ASSERT_EQ(delegate.core.size(), 2u);
    EXPECT_EQ(delegate.core[0].action, Card::kCardRequired);
    EXPECT_EQ(delegate.core[0].downloadedBytes, 100 * kMB) << "a required package at 1.0";
    std::vector<Card> codes;
    for (const auto &card : delegate.extended)
        codes.push_back(card.action);
    EXPECT_EQ(codes, (std::vector<Card>{Card::kCardPendingDelete, Card::kCardDownloading,
                                        Card::kCardWaiting, Card::kCardWaiting, Card::kCardWaiting,
                                        Card::kCardNotDownloaded}));
    // Selected: pkg, act, dl, wait, have; free space less the four fetching, plus the deletion.
    EXPECT_EQ(delegate.overview, std::make_tuple(500 * kMB, 800 * kMB, 10 * 1024 * kMB, false));

    // The package the patcher fetches ignores case: a required one then counts against space.
    build({}, {}, QStringLiteral("PKG"));
    // For the required package the match shows in its progress: 0.0 instead of the 1.0 above, and
    // so none of its 100 MB counts as downloaded.
    EXPECT_FLOAT_EQ(model->progress().at("pkg"), 0.0f);
    EXPECT_EQ(delegate.core[0].downloadedBytes, 0);
}

// The result of a choice depends on the status on disk and on what was chosen before. Removing a
// package that waits on disk gives not downloaded, but one whose deletion was undone also shows as
// waiting, and goes back to deleting when removed again.
TEST_F(ResourceManagerViewModelTest, AChoiceStartsFromTheStatusOnDisk)
{
    struct Row
    {
        const char *name;
        Status onDisk;
        // Applied in order to the same package. The sequence matters: from deleting, a single
        // remove ends as not downloaded, while keep followed by remove ends as deleting.
        std::vector<int> choices;
        Status expected;
    };
    const Row rows[] = {
        {"keep downloaded", Status::kDownloaded, {kKeep}, Status::kDownloaded},
        {"keep downloading", Status::kDownloading, {kKeep}, Status::kDownloading},
        {"keep not downloaded", Status::kNotDownloaded, {kKeep}, Status::kWaiting},
        {"keep waiting", Status::kWaiting, {kKeep}, Status::kWaiting},
        {"undo a deletion", Status::kDeleting, {kKeep}, Status::kWaiting},
        {"delete downloaded", Status::kDownloaded, {kRemove}, Status::kDeleting},
        {"undo, then delete again", Status::kDeleting, {kKeep, kRemove}, Status::kDeleting},
        {"remove a deletion", Status::kDeleting, {kRemove}, Status::kNotDownloaded},
        {"cancel waiting", Status::kWaiting, {kRemove}, Status::kNotDownloaded},
        {"cancel downloading", Status::kDownloading, {kRemove}, Status::kNotDownloaded},
        {"delete, then keep", Status::kDownloaded, {kRemove, kKeep}, Status::kDownloaded},
        {"another value drops the choice",
         Status::kNotDownloaded,
         {kKeep, 7},
         Status::kNotDownloaded},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PatchConfLists lists;
        QString active;
        // A status cannot be set directly, so each row fills the list, or names the active
        // package, that leads to it. Not downloaded needs neither and takes the default branch.
        switch (row.onDisk) {
        case Status::kDownloaded:
            lists.pkg_name_list = {"x"};
            break;
        case Status::kDownloading:
            active = QStringLiteral("x");
            break;
        case Status::kWaiting:
            lists.waiting_list = {"x"};
            break;
        case Status::kDeleting:
            lists.deleting_list = {"x"};
            break;
        default:
            break;
        }
        build({info("x", 1)}, lists, active);
        ASSERT_EQ(initialStatus("x"), row.onDisk);
        for (int choice : row.choices)
            model->applyNextActionStatus(QStringLiteral("x"), choice);
        EXPECT_EQ(status("x"), row.expected);
        EXPECT_EQ(initialStatus("x"), row.onDisk) << "a choice changes no status on disk";
        // Unsaved means different from the disk, not that a choice was made: deleting a downloaded
        // package and then keeping it leaves nothing to save.
        EXPECT_EQ(model->hasUnsavedChanges(), row.expected != row.onDisk);
    }

    // The required package and an unknown key take no choice.
    build({}, {});
    // An accepted choice would publish another overview, so an equal count afterwards shows that
    // both calls were ignored.
    const int published = delegate.overviews;
    model->applyNextActionStatus(QStringLiteral("pkg"), kRemove);
    // Choices match keys exactly: "PKG" is unknown here, although the active package's name is
    // compared without regard to case.
    model->applyNextActionStatus(QStringLiteral("PKG"), kKeep);
    EXPECT_EQ(status("pkg"), Status::kRequired);
    EXPECT_EQ(delegate.overviews, published);
}

// One continuous sequence of reports, where each block starts from the states the earlier ones
// left, so their order matters. "almost" begins as the package being fetched while "next", "third"
// and "later" wait.
TEST_F(ResourceManagerViewModelTest, PatcherReportsMoveBothStatusesAndSettleTheOthers)
{
    PatchConfLists lists;
    lists.waiting_list = {"next", "third", "later"};
    build({info("almost", 1), info("next", 1), info("third", 1), info("later", 1)}, lists,
          QStringLiteral("almost"));
    // Short of 1.0 and without the finish flag; the package is settled as downloaded when the next
    // one starts.
    model->onFenbaoProgress(kGame, QStringLiteral("almost"), 0, 0.99995f, 1, 2, false);
    model->applyNextActionStatus(QStringLiteral("later"), kRemove); // a pending cancel
    ASSERT_TRUE(model->hasUnsavedChanges());

    // Another game and an unknown package change nothing.
    delegate.progress.clear();
    // Here the key is known but the game is not this model's; the call after it has the right game
    // but an unknown key, and even its finish flag changes nothing.
    model->onFenbaoProgress(kGame + 1, QStringLiteral("next"), 0, 0.2f, 0, 0, false);
    model->onFenbaoProgress(kGame, QStringLiteral("elsewhere"), 0, 0.2f, 0, 0, true);
    EXPECT_EQ(status("next"), Status::kWaiting);
    EXPECT_TRUE(delegate.progress.empty());

    // "next" starts: the almost finished one counts as done, then "next" shows its fraction.
    model->onFenbaoProgress(kGame, QStringLiteral(" next "), 300 * kMB, 0.25f, 0, 0, false);
    EXPECT_EQ(status("almost"), Status::kDownloaded);
    // The report moves the status on disk along with the shown one, so a running download does not
    // count as an unsaved change.
    EXPECT_EQ(initialStatus("next"), Status::kDownloading);
    EXPECT_EQ(model->packages().at("next").sizeBytes, 300 * kMB);
    // The package being left is published first, then the one that started.
    ASSERT_EQ(delegate.progress.size(), 2u);
    EXPECT_EQ(delegate.progress[0].key, "almost");
    EXPECT_EQ(delegate.progress[0].code, 6);
    EXPECT_FLOAT_EQ(delegate.progress[0].percent, 100.0f);
    EXPECT_EQ(delegate.progress[1].key, "next");
    EXPECT_EQ(delegate.progress[1].code, 4);
    EXPECT_FLOAT_EQ(delegate.progress[1].percent, 25.0f);

    // "third" starts while "next" is a quarter done: "next" goes back to waiting.
    model->onFenbaoProgress(kGame, QStringLiteral("third"), 0, 0.1f, 0, 0, false);
    EXPECT_EQ(status("third"), Status::kDownloading);
    EXPECT_EQ(status("next"), Status::kWaiting);
    // Two more entries, one for "next" and one for "third"; "next" keeps its 25 percent while it
    // waits.
    ASSERT_EQ(delegate.progress.size(), 4u);
    EXPECT_EQ(delegate.progress[2].key, "next");
    EXPECT_EQ(delegate.progress[2].code, 3);
    EXPECT_FLOAT_EQ(delegate.progress[2].percent, 25.0f);

    // A progress report leaves the player's pending cancel alone; a finish report (by its flag,
    // with size 0: the size stays) settles the package and drops the choice.
    model->onFenbaoProgress(kGame, QStringLiteral("later"), 0, 0.5f, 0, 0, false);
    EXPECT_EQ(status("later"), Status::kNotDownloaded);
    EXPECT_TRUE(model->hasUnsavedChanges());
    model->onFenbaoProgress(kGame, QStringLiteral("later"), 0, 0.5f, 0, 0, true);
    EXPECT_EQ(status("later"), Status::kDownloaded);
    EXPECT_EQ(model->packages().at("later").sizeBytes, 100 * kMB);
    EXPECT_FALSE(model->hasUnsavedChanges()) << "reports never leave unsaved changes";
    // By a fraction of 1.0: the required package stays required, its size replaced.
    model->onFenbaoProgress(kGame, QStringLiteral("pkg"), 900 * kMB, 1.0f, 0, 0, false);
    EXPECT_EQ(status("pkg"), Status::kRequired);
    EXPECT_EQ(model->packages().at("pkg").sizeBytes, 900 * kMB);
    // The last entry belongs to "pkg": a finished required package reports code 0, not the 6 of a
    // downloaded one.
    EXPECT_EQ(delegate.progress.back().code, 0);

    // After shutdown nothing is derived or published.
    const auto published = delegate.progress.size();
    // The report below carries the finish flag and would turn "next" into downloaded if the model
    // still took it; it stays waiting, as the start of "third" left it.
    model->shutdown();
    model->onFenbaoProgress(kGame, QStringLiteral("next"), 0, 1.0f, 0, 0, true);
    EXPECT_EQ(status("next"), Status::kWaiting);
    EXPECT_EQ(delegate.progress.size(), published);
}

// Sends the reports through the game state's signal instead of calling the model, and so covers
// the connection between the two.
TEST_F(ResourceManagerViewModelTest, TheGameStatesReportReachesTheModelUntilItShutsDown)
{
    build({info("next", 1)}, [] {
        PatchConfLists lists;
        lists.waiting_list = {"next"};
        return lists;
    }());
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    // The status is read right after the emit, so the report has to be handled before the signal
    // returns, with no event loop in between.
    emit gameState->sigSyncFenbaoState(kGame, QStringLiteral("next"), 0, 0.5f, 0, 0, false, {});
    EXPECT_EQ(status("next"), Status::kDownloading);
    std::weak_ptr<ResourceManagerDialogViewModel> weak = model;
    // Dropped without a call to shutdown. A connection that captured a shared pointer would keep
    // the model alive here, and weak would not expire.
    model.reset();
    EXPECT_TRUE(weak.expired()) << "the connection keeps no reference";
    emit gameState->sigSyncFenbaoState(kGame, QStringLiteral("next"), 0, 1.0f, 0, 0, true, {});
    model = std::make_shared<ResourceManagerDialogViewModel>(&delegate); // for TearDown
}

// Each package has 100 MB, so the sums can be followed by hand: the flag turns on when the free
// space, less what is still to be fetched and plus what is to be deleted, falls short.
TEST_F(ResourceManagerViewModelTest, SpaceCountsWhatIsStillToComeAndWhatIsToGo)
{
    // Set before the new model is made, since the fixture's model was initialised while the disk
    // still had 10 GB free.
    freeBytes(250 * kMB);
    model = std::make_shared<ResourceManagerDialogViewModel>(&delegate); // measures afresh
    model->init(kGame);
    PatchConfLists lists;
    lists.pkg_name_list = {"have"};
    // Selected are "pkg" and "have", 200 MB of the 500 MB in five packages; "base", "want" and
    // "more" are neither present nor chosen.
    build({info("have", 1), info("want", 1), info("more", 1)}, lists, QStringLiteral("pkg"));
    // The required package still fetching counts its full 100 MB: 150 MB are left.
    EXPECT_EQ(delegate.overview, std::make_tuple(200 * kMB, 500 * kMB, 250 * kMB, false));
    model->applyNextActionStatus(QStringLiteral("want"), kKeep);
    EXPECT_FALSE(std::get<3>(delegate.overview)) << "50 MB are left";
    model->applyNextActionStatus(QStringLiteral("more"), kKeep);
    EXPECT_TRUE(std::get<3>(delegate.overview)) << "50 MB are missing";
    model->applyNextActionStatus(QStringLiteral("have"), kRemove);
    EXPECT_FALSE(std::get<3>(delegate.overview)) << "a deletion gives its size back";
    // Once the required package is complete it no longer counts.
    model->applyNextActionStatus(QStringLiteral("have"), kKeep);
    // Keeping "have" has brought the shortfall of 50 MB back. With "pkg" finished just "want" and
    // "more" are to come, and 250 less 200 leaves 50 MB.
    model->onFenbaoProgress(kGame, QStringLiteral("pkg"), 0, 1.0f, 0, 0, true);
    EXPECT_FALSE(std::get<3>(delegate.overview));
}

// Goes through the real file formats and the title's own package lists, where build would hand the
// model ready values. The files are added step by step, and each load sees them as they are at
// that moment.
TEST_F(ResourceManagerViewModelTest, ALoadReadsTheFilesAndTheTitlesLists)
{
    const QDir root(gameRoot.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("LocalData/Patch")));
    const auto title = ModelProvider::getModel<T559Model>();
    const QStringList core = title->getDownloadPackageKeys();
    const QStringList optional = title->getOptionalPackageKeys();
    // Two optional packages are needed below, one to end as downloaded and one as deleting.
    ASSERT_GE(optional.size(), 2);
    QFile sizes(root.filePath(QStringLiteral("LocalData/Patch/fenbao_sizes.tag")));
    ASSERT_TRUE(sizes.open(QIODevice::WriteOnly));
    sizes.write(
        QStringLiteral("# sizes\n%1 = 2048\n%2: 4096\n").arg(core[0], optional[0]).toUtf8());
    sizes.close();

    // No patch_conf.json: the first core package is required, every other is not downloaded.
    model->loadResourceOverviewFromLocalAndRemote();
    ASSERT_EQ(delegate.core.size(), std::size_t(core.size()));
    ASSERT_EQ(delegate.extended.size(), std::size_t(optional.size()));
    EXPECT_EQ(delegate.core[0].action, Card::kCardRequired);
    EXPECT_TRUE(delegate.core[0].isRequired);
    EXPECT_EQ(delegate.core[0].sizeBytes, 2048);
    EXPECT_EQ(delegate.extended[0].sizeBytes, 4096);
    EXPECT_EQ(delegate.core[0].displayName, title->getPackageNameTable().at(core[0].toStdString()));
    for (const auto &card : delegate.extended)
        EXPECT_EQ(card.action, Card::kCardNotDownloaded) << card.key;

    // The periodic re-read takes what the patcher finished, leaving a deletion alone.
    const std::string first = optional[0].toStdString();
    const std::string second = optional[1].toStdString();
    QFile conf(root.filePath(QStringLiteral("LocalData/patch_conf.json")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The second package is in both lists, so the load has to prefer its deletion to its being
    // present.
    conf.write(QJsonDocument(QJsonObject{{"pkg_name_list", QJsonArray{optional[0], optional[1]}},
                                         {"deleting_list", QJsonArray{optional[1]}}})
                   .toJson());
    conf.close();
    model->loadResourceOverviewFromLocalAndRemote();
    EXPECT_EQ(model->packages().at(first).status, Status::kDownloaded);
    EXPECT_EQ(model->packages().at(second).status, Status::kDeleting);
    // Sets the states back to an earlier moment, with the first package still waiting, while the
    // file on disk already lists it as present.
    model->buildPackageStates({info(first.c_str(), 1), info(second.c_str(), 1)}, {},
                              [&] {
                                  PatchConfLists lists;
                                  lists.waiting_list = {first};
                                  lists.deleting_list = {second};
                                  return lists;
                              }(),
                              {});
    delegate.progress.clear();
    model->reconcileFromPatchConf();
    EXPECT_EQ(model->packages().at(first).status, Status::kDownloaded);
    EXPECT_EQ(model->packages().at(second).status, Status::kDeleting);
    // Just the package whose status changed is published; the second was deleting before and
    // after.
    ASSERT_EQ(delegate.progress.size(), 1u);
    EXPECT_EQ(delegate.progress[0].code, 6);

    // No install path: an empty overview.
    ModelProvider::getModel<RepositoryModel>()->clearInstallPath(kGame);
    model->loadResourceOverviewFromLocalAndRemote();
    EXPECT_EQ(delegate.overview,
              std::make_tuple(std::int64_t(0), std::int64_t(0), std::int64_t(0), false));
    // The delegate still held the cards of the last load, so the model has to publish empty lists
    // to clear them.
    EXPECT_TRUE(delegate.core.empty());
    EXPECT_TRUE(delegate.extended.empty());
}

// Follows a choice from the player to the file, to the request to the patcher and to the closing
// of the dialog. The file starts with keys the model has no package for, which shows what survives
// the write.
TEST_F(ResourceManagerViewModelTest, ApplyWritesTheChoiceBetweenSuspendAndResumeThenCloses)
{
    const QDir root(gameRoot.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("LocalData")));
    QFile conf(root.filePath(QStringLiteral("LocalData/patch_conf.json")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(R"({"pkg_name_list":["old","have"],"waiting_list":["gone"],"version":"1.2"})");
    conf.close();
    PatchConfLists lists = readPatchState(root.path());
    build({info("have", 1), info("want", 1), info("fetching", 1), info("drop", 1)}, lists,
          QStringLiteral("fetching"));
    model->applyNextActionStatus(QStringLiteral("have"), kRemove);
    model->applyNextActionStatus(QStringLiteral("want"), kKeep);

    QSignalSpy forcePatch(ModelProvider::getModel<GameStateModel>().get(),
                          &GameStateModel::sigRequestForcePatch);
    model->applyChanges();
    const QJsonObject written = patchConfOnDisk();
    // The lists are written anew from the model's packages: "old" falls away, "have" has moved to
    // the deletions, and the required "pkg" is entered as present although the file did not name
    // it.
    EXPECT_EQ(texts(written["pkg_name_list"]), QStringList{"pkg"});
    EXPECT_EQ(texts(written["deleting_list"]), QStringList{"have"});
    EXPECT_EQ(texts(written["downloading_list"]), QStringList{"fetching"});
    EXPECT_EQ(texts(written["waiting_list"]), QStringList{"want"});
    EXPECT_EQ(written["version"], QJsonValue("1.2")) << "other members are kept";
    ASSERT_EQ(forcePatch.count(), 1) << "without a download the patcher is asked to run";
    EXPECT_EQ(forcePatch[0][0].toInt(), kGame);
    EXPECT_FALSE(model->hasUnsavedChanges());
    EXPECT_EQ(delegate.closes, 1);

    // No install path: nothing written, the patcher still asked, the dialog closed.
    ModelProvider::getModel<RepositoryModel>()->clearInstallPath(kGame);
    // Removes what the first apply wrote; otherwise the file's presence would say nothing about
    // the second.
    QFile::remove(root.filePath(QStringLiteral("LocalData/patch_conf.json")));
    model->applyChanges();
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("LocalData/patch_conf.json"))));
    EXPECT_EQ(forcePatch.count(), 2);
    EXPECT_EQ(delegate.closes, 2);
}

// Here the dialog must not close, since the player's choice exists nowhere but in the model.
TEST_F(ResourceManagerViewModelTest, AFailedWriteResumesAndKeepsTheChoicePendingWithAWarning)
{
    showMainWindow(); // the toast's place
    // A folder where the file belongs: the write fails, also for root.
    ASSERT_TRUE(QDir(gameRoot.path()).mkpath(QStringLiteral("LocalData/patch_conf.json")));
    build({info("want", 1)}, {});
    model->applyNextActionStatus(QStringLiteral("want"), kKeep);
    QSignalSpy forcePatch(ModelProvider::getModel<GameStateModel>().get(),
                          &GameStateModel::sigRequestForcePatch);
    // The toast is shared and may hold a text from before; once emptied, it shows the warning only
    // if this apply put it there.
    KivToast::instance()->dialog()->textLabel()->clear();
    model->applyChanges();
    EXPECT_EQ(forcePatch.count(), 1) << "the suspended download goes on all the same";
    EXPECT_EQ(delegate.closes, 0) << "the dialog stays open";
    EXPECT_TRUE(model->hasUnsavedChanges());
    EXPECT_EQ(status("want"), Status::kWaiting);
    EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(), kivTr("operation-failed"));
}
