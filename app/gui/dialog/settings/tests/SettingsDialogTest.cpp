/*
 * Drives the settings dialog as a player would and checks what comes out: stored settings, model
 * state, emitted signals and requests received by a development server. Widgets are found by
 * translated label, object name or type, so renaming one in the dialog breaks the lookup here.
 * Many tests play the other side themselves by emitting a model's signal. Models and the settings
 * store outlive a single dialog, which is why tests set a known state first and some put it back
 * at the end. Whether a dialog is only constructed or also shown matters, as some state is read at
 * construction and some at each opening.
 */
#include "KivSettingsDialog.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "File.h"
#include "HiddenGamesDialog.h"
#include "KivLanguageTip.h"
#include "LanguageTable.h"
#include "LinkRecorder.h"
#include "MiscModel.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "ServedDialogTest.h"
#include "SettingsModel.h"
#include "SettingsStore.h"
#include "SqlModel.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "utils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <nlohmann/json.hpp>

namespace {

// Hands the base fixture an UpgradeModel, which the dialog's banner and upgrade code look up
// through ModelProvider. GoogleTest runs SetUpTestSuite once for the whole suite and SetUp before
// each test, so the tests share one server and its request history.
class SettingsDialogTest : public ServedDialogTest
{
protected:
    SettingsDialogTest()
        : ServedDialogTest({{UpgradeModel::kModelId, std::make_shared<UpgradeModel>()}})
    {}

    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }
    void SetUp() override { showMainWindow(); }

    // Matches the translated label, so the key must be the one the dialog uses. The first match
    // wins, and null means the option is absent, which the hidden-channel test relies on.
    static QCheckBox *checkBox(KivSettingsDialog &dialog, const char *key)
    {
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
            if (box->text() == kivTr(key))
                return box;
        }
        return nullptr;
    }
};

TEST_F(SettingsDialogTest, SpeedFieldClampsAndStoresOnlyWhenEditingEnds)
{
    settings::SettingsStore store;
    // A value left in the store would be shown in place of the default, so it is removed before
    // the dialog is built.
    store.remove(QStringLiteral("setting/LimitDownloadSpeedValue"));
    store.setValue(QStringLiteral("setting/LimitDownloadSpeed"), false);
    KivSettingsDialog dialog;
    dialog.showDialog();
    QCheckBox *limit = checkBox(dialog, "download-setting-speed-control");
    ASSERT_NE(limit, nullptr);
    auto *field = dialog.findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("无限制速度"));

    limit->setChecked(true);
    EXPECT_EQ(field->text(), QStringLiteral("4096")) << "the default shows";
    EXPECT_TRUE(store.value(QStringLiteral("setting/LimitDownloadSpeed")).toBool());
    EXPECT_FALSE(store.contains(QStringLiteral("setting/LimitDownloadSpeedValue")))
        << "ticking writes only the flag";

    // The text typed, the number the repository holds afterwards and the text the field then
    // shows.
    struct Row
    {
        const char *typed;
        int stored;
        const char *shown;
    };
    // The range is 512 to 1000000: 100 is raised, 9999999 is lowered, an empty field counts as too
    // small and 600 passes unchanged. The 600 row has to stay last, because the Enter check below
    // expects that value to be still stored.
    const Row rows[] = {{"100", 512, "512"},
                        {"9999999", 1000000, "1000000"},
                        {"", 512, "512"},
                        {"600", 600, "600"}};
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        field->setText(row.typed);
        // setText does not raise editingFinished, so the end of editing is signalled by hand.
        emit field->editingFinished();
        EXPECT_EQ(repository->limitDownloadSpeedValue(), row.stored);
        EXPECT_EQ(field->text(), QString(row.shown));
    }
    field->setText(QStringLiteral("100"));
    // Emitting returnPressed alone separates it from editingFinished, which a real Enter key would
    // raise as well. The field corrects 100 to 512 while the repository keeps 600.
    emit field->returnPressed();
    EXPECT_EQ(field->text(), QStringLiteral("512"));
    EXPECT_EQ(repository->limitDownloadSpeedValue(), 600) << "Enter stores nothing";

    limit->setChecked(false);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("无限制速度"));
    EXPECT_FALSE(store.value(QStringLiteral("setting/LimitDownloadSpeed")).toBool());
}

TEST_F(SettingsDialogTest, HiddenChannelLeavesOutAutoRunAndSwitchesItOff)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Autostart is switched on first, so that finding it off after the constructor proves the
    // dialog removed it.
    repository->setAutoRun(true);
    ASSERT_TRUE(repository->autoRun());
    settings::SettingsStore store;
    store.setValue(QStringLiteral("setting/subChannelHideFunction"), 1);
    KivSettingsDialog dialog;
    EXPECT_EQ(checkBox(dialog, "auto-run"), nullptr);
    EXPECT_FALSE(repository->autoRun()) << "the autostart entry is removed";
    // The flag has to go before the next dialog is constructed, since the check box is left out or
    // added at that point.
    store.remove(QStringLiteral("setting/subChannelHideFunction"));

    KivSettingsDialog shown;
    QCheckBox *autoRun = checkBox(shown, "auto-run");
    ASSERT_NE(autoRun, nullptr);
    autoRun->setChecked(true);
    EXPECT_TRUE(repository->autoRun());
    autoRun->setChecked(false);
    EXPECT_FALSE(repository->autoRun());
}

TEST_F(SettingsDialogTest, LogUploadShowsTheServersAnswer)
{
    KivSettingsDialog dialog;
    dialog.showDialog();
    auto *notice = dialog.findChild<QLabel *>(QStringLiteral("settingsLogNotice"));
    ASSERT_NE(notice, nullptr);
    // The stack is recognised by its three pages: 0 is idle, 1 uploading and 2 uploaded. Another
    // three-page stack in the dialog would make this search ambiguous, as the last one found is
    // kept.
    QStackedLayout *stack = nullptr;
    for (QStackedLayout *layout : dialog.findChildren<QStackedLayout *>()) {
        if (layout->count() == 3)
            stack = layout;
    }
    ASSERT_NE(stack, nullptr);
    const auto misc = ModelProvider::getModel<MiscModel>();
    // The test stands in for the uploader: it counts the request here and emits the
    // acknowledgement itself further down.
    QSignalSpy requested(misc.get(), &MiscModel::sigUpload2GameLogReq);
    ASSERT_TRUE(pressDialogButton("start_upload_log"));
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(notice->text(), kivTr("do_not_exit_upload_log_page"));

    // Closing and reopening must not reset page 1, as the upload is still unanswered; only the
    // finished page 2 goes back to 0 below.
    dialog.close();
    dialog.showDialog();
    EXPECT_EQ(stack->currentIndex(), 1) << "a running upload keeps its state";

    emit misc->sigUpload2GameLogAck(false);
    EXPECT_EQ(stack->currentIndex(), 0) << "a refused upload is no success";
    EXPECT_EQ(notice->text(), kivTr("the_issue_log_does_not_contain_sensitive_information"));

    // Pressing the button again works only because the refusal returned the section to its idle
    // page.
    ASSERT_TRUE(pressDialogButton("start_upload_log"));
    emit misc->sigUpload2GameLogAck(true);
    EXPECT_EQ(stack->currentIndex(), 2);
    dialog.close();
    dialog.showDialog();
    EXPECT_EQ(stack->currentIndex(), 0) << "a finished upload is idle at the next opening";
}

TEST_F(SettingsDialogTest, VersionAndHiddenGamesSection)
{
    KivSettingsDialog dialog;
    dialog.showDialog();
    auto *version = dialog.findChild<QLabel *>(QStringLiteral("settingsVersionLabel"));
    ASSERT_NE(version, nullptr);
    // The expected text is built from the version the program reports, so a new version needs no
    // edit here.
    EXPECT_EQ(version->text(),
              QStringLiteral("Version ") + QString::fromUtf8(Util::clientVersion()));
    auto *hidden = dialog.findChild<QWidget *>(QStringLiteral("settingsHiddenGamesWidget"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible()) << "no hidden games";
}

TEST_F(SettingsDialogTest, RenderingSwitchWritesTheMarkerAndRestarts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Points the marker at a temporary folder, so the test starts without one and leaves the
    // program's real marker alone. It must happen before the dialog is constructed, because the
    // box takes its state from the file.
    Util::File::setQtRenderFolder(folder.path());
    const QString marker = QDir(folder.path()).filePath(QStringLiteral("QtRender.txt"));
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy before(misc.get(), &MiscModel::sigBeforeRestart);
    QSignalSpy restart(misc.get(), &MiscModel::sigRestart);
    {
        KivSettingsDialog dialog;
        QCheckBox *render = checkBox(dialog, "create-qtrender-file");
        ASSERT_NE(render, nullptr);
        EXPECT_FALSE(render->isChecked());
        render->setChecked(true);
        EXPECT_TRUE(QFileInfo::exists(marker));
        EXPECT_EQ(before.count(), 1);
        ASSERT_EQ(restart.count(), 1);
        // QSignalSpy keeps each emission as a list of its arguments, here the two that sigRestart
        // carries.
        EXPECT_EQ(restart.first(), (QList<QVariant>{QString(), 773}));
    }
    {
        KivSettingsDialog dialog;
        QCheckBox *render = checkBox(dialog, "create-qtrender-file");
        EXPECT_TRUE(render->isChecked()) << "the box shows the marker";
        render->setChecked(false);
        EXPECT_FALSE(QFileInfo::exists(marker));
        // The spy spans both blocks, so 2 means one restart for ticking and one for unticking.
        EXPECT_EQ(restart.count(), 2);
    }
    Util::File::setQtRenderFolder(QString());
}

TEST_F(SettingsDialogTest, FriendPageShowsTheServersRecordAndPostsOnlyThePlayersChanges)
{
    signIn();
    DevServer::Reply record;
    record.headers = {{"Content-Type", "application/json"}};
    record.body = R"({"code":200,"msg":"ok","data":{"social":{"is_invisible":true,"invisible_to":3,
        "searchable":false,"is_game_profile_visible":true,"game_profile_visible_to":2}}})";
    // Scripted before the dialog exists, because its construction already asks for the settings.
    server->script("GET", "/app/v1/user_settings", record, 3);
    const int postsBefore = server->requestsTo("/app/v1/user_settings").size();
    // Reads and writes use the same path, so POST requests are counted apart from the GETs.
    // Comparing with the count at the start keeps requests of earlier tests out of the result.
    const auto posts = [&] {
        int count = 0;
        for (const DevServer::Request &request : server->requestsTo("/app/v1/user_settings"))
            count += request.method == "POST" ? 1 : 0;
        return count;
    };
    const int postsAtStart = posts();
    // The spy must be in place before the constructor sends its request. Each wait() below needs a
    // new emission: the first belongs to construction, the second to the opening.
    QSignalSpy updated(ModelProvider::getModel<SettingsModel>().get(),
                       &SettingsModel::sigUpdateSocialSettings);
    KivSettingsDialog dialog;
    ASSERT_TRUE(updated.wait());
    dialog.showDialog();
    ASSERT_TRUE(updated.wait()) << "an opening asks again";
    EXPECT_GT(server->requestsTo("/app/v1/user_settings").size(), postsBefore);
    // Setting the controls from the server's record changes them just as a click does, so this
    // guards against the dialog echoing the record back as a player's change.
    EXPECT_EQ(posts(), postsAtStart) << "filling the page posts nothing";

    QCheckBox *hideStatus = checkBox(dialog, "hide-status");
    QCheckBox *allowFind = checkBox(dialog, "allow-to-find");
    QCheckBox *seeProfile = checkBox(dialog, "see-profile-title");
    ASSERT_TRUE(hideStatus && allowFind && seeProfile);
    // The boxes mirror the scripted record: is_invisible true, searchable false and
    // is_game_profile_visible true.
    EXPECT_TRUE(hideStatus->isChecked());
    EXPECT_FALSE(allowFind->isChecked());
    EXPECT_TRUE(seeProfile->isChecked());
    const auto radio = [&](const char *key) -> QRadioButton * {
        for (QRadioButton *button : dialog.findChildren<QRadioButton *>()) {
            if (button->text() == kivTr(key))
                return button;
        }
        return nullptr;
    };
    // An invisible_to of 3 selects "to-all", and a game_profile_visible_to of 2 selects
    // "see-profile-only-friend".
    EXPECT_TRUE(radio("to-all")->isChecked());
    EXPECT_TRUE(radio("to-all")->isEnabled());
    EXPECT_TRUE(radio("see-profile-only-friend")->isChecked());

    radio("to-friend")->click();
    // The request travels asynchronously, so the event loop has to run until the server has
    // recorded it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return posts() == postsAtStart + 1; }));
    QList<DevServer::Request> requests = server->requestsTo("/app/v1/user_settings");
    const nlohmann::json body = nlohmann::json::parse(requests.last().body.toStdString());
    // Choosing "to-friend" turns the 3 into 2. The post still carries all five fields of the
    // record, not only the changed one.
    EXPECT_EQ(body["social"]["invisible_to"], 2);
    EXPECT_EQ(body["social"].size(), 5u);

    // With the status no longer hidden, the choice of whom to hide it from has no meaning, so its
    // radio buttons are disabled. The change is a post of its own, the second.
    hideStatus->setChecked(false);
    EXPECT_FALSE(radio("to-stanger")->isEnabled());
    EXPECT_FALSE(radio("to-all")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return posts() == postsAtStart + 2; }));
}

TEST_F(SettingsDialogTest, LegalLinksOpenTheStaticPagesAndLicencesAFolder)
{
    KivSettingsDialog dialog;
    dialog.showDialog();
    // Has to exist before the first click, as it collects the addresses the dialog opens.
    LinkRecorder links;
    const auto link = [&](const char *key) -> QPushButton * {
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == kivTr(key))
                return button;
        }
        return nullptr;
    };
    link("privacy-policy")->click();
    link("user-protocol")->click();
    // The folder zh_Hans is the code of the running language, the same one the language selector
    // holds for its first entry.
    const QString base = QString::fromStdString(AppEnvironment::instance().webBaseUrl())
                         + QStringLiteral("/static/zh_Hans/");
    EXPECT_EQ(links.urls(), (QList<QUrl>{QUrl(base + "privacy-policy.html"),
                                         QUrl(base + "user-agreement.html")}));
    // isVisibleTo looks at hidden flags only up to the dialog, so the answer does not depend on
    // the dialog itself being on screen.
    EXPECT_FALSE(link("delete-account-entry")->isVisibleTo(&dialog)) << "nobody signed in";

    link("third-party-copyright")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.urls().size() == 3; }));
    const QString folder = links.urls().last().toLocalFile();
    EXPECT_EQ(folder, QDir(QCoreApplication::applicationDirPath()).filePath("licenses"));
    EXPECT_FALSE(QDir(folder).isEmpty()) << "the copyright files are beside the program";
}

TEST_F(SettingsDialogTest, HiddenGamesSectionFollowsTheHiddenTableAndOpensTheDialog)
{
    KivSettingsDialog dialog;
    auto *section = dialog.findChild<QWidget *>(QStringLiteral("settingsHiddenGamesWidget"));
    ASSERT_NE(section, nullptr);
    const auto sql = ModelProvider::getModel<SqlModel>();
    dialog.showDialog();
    EXPECT_FALSE(section->isVisibleTo(&dialog)) << "no hidden games";
    sql->appendHiddenGame(QStringLiteral("12"));
    sql->appendHiddenGame(QStringLiteral("15"));
    // The table changed while the dialog was open, and only an opening or the close of the
    // hidden-games dialog reads it again.
    dialog.close();
    dialog.showDialog();
    EXPECT_TRUE(section->isVisibleTo(&dialog)) << "shown at the next opening";

    QPushButton *view = nullptr;
    for (QPushButton *button : section->findChildren<QPushButton *>()) {
        if (button->text() == kivTr("view-hidden-games"))
            view = button;
    }
    ASSERT_NE(view, nullptr);
    // click() returns while the hidden-games dialog is still up, because it is started with open()
    // and not exec(). The test can therefore go on and inspect it.
    view->click();
    auto *hidden = dialog.findChild<HiddenGamesDialog *>();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(hidden->windowModality(), Qt::WindowModal);
    // The table is emptied while the dialog is open. Only reject(), which raises finished, makes
    // the view model refresh the section.
    sql->removeHiddenGame(QStringLiteral("12"));
    sql->removeHiddenGame(QStringLiteral("15"));
    hidden->reject();
    EXPECT_FALSE(section->isVisibleTo(&dialog)) << "its close refreshes the section";
}

TEST_F(SettingsDialogTest, DeleteAccountLinkFollowsTheSession)
{
    KivSettingsDialog dialog;
    dialog.showDialog();
    // findChild compares names exactly, so this spelling has to stay the same as in the dialog.
    auto *container = dialog.findChild<QWidget *>(QStringLiteral("userDelContaienr"));
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(container->isVisibleTo(&dialog));
    signIn();
    EXPECT_TRUE(container->isVisibleTo(&dialog));
    // Emitted by hand, so this checks the dialog's reaction to the signal and not a real sign-out.
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_FALSE(container->isVisibleTo(&dialog));
}

TEST_F(SettingsDialogTest, LanguageSelectorWritesTheCodesAndRestoresThemOnCancel)
{
    KivSettingsDialog dialog;
    dialog.showDialog();
    auto *selector = dialog.findChild<QComboBox *>(QStringLiteral("languageSelector"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisibleTo(&dialog)) << "on the General page";
    // Simplified Chinese, the running language, then the table's fourteen by their names.
    ASSERT_EQ(selector->count(), ui::kLanguageCount + 1);
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_EQ(selector->itemText(0), kivTr("simplified-chinese"));
    EXPECT_EQ(selector->itemText(1), kivTr("english"));
    EXPECT_EQ(selector->itemText(ui::kLanguageCount), kivTr("chinatainwan"));
    // The three codes go to the three keys read by stored() below, in the same order.
    EXPECT_EQ(selector->itemData(0).toStringList(),
              (QStringList{"zh_Hans", "zh-CN", "zh-CN"}));

    // The wheel over it changes nothing (the page scrolls on).
    QWheelEvent wheel(QPointF(10, 10), selector->mapToGlobal(QPoint(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(selector, &wheel);
    EXPECT_EQ(selector->currentIndex(), 0);

    settings::SettingsStore store;
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy restart(misc.get(), &MiscModel::sigRestart);
    // Reads the store anew at each call, so the values during the tip and after it can be
    // compared.
    const auto stored = [&] {
        return QStringList{store.value(QStringLiteral("setting/i18n")).toString(),
                           store.value(QStringLiteral("setting/Vsk/i18n")).toString(),
                           store.value(QStringLiteral("setting/Varsk/i18n")).toString()};
    };

    QStringList duringTip;
    {
        // Must be set up before the index changes: the tip runs in a nested event loop, and
        // setCurrentIndex does not return until it is answered.
        ModalAnswers answers({[&](QDialog *tip) {
            // Taken while the tip is still open, which shows that the codes are written before the
            // player answers and not after.
            duringTip = stored();
            EXPECT_NE(qobject_cast<KivLanguageTip *>(tip), nullptr);
            tip->reject();
        }});
        selector->setCurrentIndex(8);
    }
    EXPECT_EQ(duringTip, (QStringList{"pt_BR", "pt_PT", "PT_PT"}));
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // The old values are those of the running program: the first key gets the language back, the
    // other two both get the locale.
    EXPECT_EQ(stored(),
              (QStringList{repository->language(), repository->locale(), repository->locale()}))
        << "a rejection writes the old values back";
    EXPECT_EQ(restart.count(), 0);
    EXPECT_EQ(selector->currentIndex(), 0) << "the running language is selected again";

    {
        // Accepting keeps the new codes in the store and asks for exactly one restart, the first
        // in this test as the rejection caused none.
        ModalAnswers answers({ModalAnswers::press("reboot-now")});
        selector->setCurrentIndex(2);
    }
    EXPECT_EQ(stored(), (QStringList{"de", "de_DE", "DE_DE"}));
    EXPECT_EQ(restart.count(), 1);
}

TEST_F(SettingsDialogTest, BannerFollowsTheLastUpgradeResult)
{
    // Set before construction, since a new dialog takes the banner's first state from this code.
    // The later emissions of sigUpgradeResult change the banner without touching the code.
    ModelProvider::getModel<UpgradeModel>()->setLastErrorCode(7);
    KivSettingsDialog dialog;
    dialog.showDialog();
    auto *banner = dialog.findChild<QWidget *>(QStringLiteral("settingsUpdateWidgetWrapper"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisibleTo(&dialog)) << "the last silent upgrade failed";
    const auto misc = ModelProvider::getModel<MiscModel>();
    emit misc->sigUpgradeResult(0);
    EXPECT_FALSE(banner->isVisibleTo(&dialog));
    emit misc->sigUpgradeResult(5);
    EXPECT_TRUE(banner->isVisibleTo(&dialog));
    // The first dialog still shows its banner after result 5, while a fresh one reads the code 0
    // and starts without it.
    ModelProvider::getModel<UpgradeModel>()->setLastErrorCode(0);
    KivSettingsDialog fresh;
    EXPECT_FALSE(fresh.findChild<QWidget *>(QStringLiteral("settingsUpdateWidgetWrapper"))
                     ->isVisibleTo(&fresh));
}

TEST_F(SettingsDialogTest, Gallery)
{
    // A code other than 0 brings the banner into the first picture.
    ModelProvider::getModel<UpgradeModel>()->setLastErrorCode(3);
    KivSettingsDialog dialog;
    dialog.showCentered(); // without the pop-in, whose fade would be in the picture
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("SettingsDialog-General-banner")));
    // The language selector's list, open.
    auto *selector = dialog.findChild<QComboBox *>(QStringLiteral("languageSelector"));
    ASSERT_NE(selector, nullptr);
    selector->showPopup();
    // The open list is a top-level window of its own, so a picture of the dialog would not contain
    // it.
    QWidget *list = selector->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_TRUE(saveShot(list, QStringLiteral("SettingsDialog-LanguageList")));
    selector->hidePopup();

    // The log section's three states, scrolled into view.
    QPushButton *start = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == kivTr("start_upload_log"))
            start = button;
    ASSERT_NE(start, nullptr);
    QScrollArea *page = nullptr;
    // Climbs from the button to the nearest enclosing scroll area, which is the page that has to
    // scroll.
    for (QWidget *parent = start; parent && !page; parent = parent->parentWidget())
        page = qobject_cast<QScrollArea *>(parent);
    ASSERT_NE(page, nullptr);
    // The vertical margin of 200 pixels brings the surroundings of the button into the picture
    // too, not just its edge.
    page->ensureWidgetVisible(start, 0, 200);
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("SettingsDialog-General-log-idle")));
    start->click();
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("SettingsDialog-General-log-uploading")));
    emit ModelProvider::getModel<MiscModel>()->sigUpload2GameLogAck(true);
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("SettingsDialog-General-log-uploaded")));

    // The Friend page, whose menu entry stays hidden, as it shows before the first answer.
    dialog.findChild<QListWidget *>()->setCurrentRow(1);
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("SettingsDialog-Friend")));
    // Puts the code back to 0, so that the failure made up for the pictures does not remain in the
    // model.
    ModelProvider::getModel<UpgradeModel>()->setLastErrorCode(0);
}

} // namespace
