// The T8 page and its view model: construction per edition, the failure dialogs, the pipeline's
// events, the uninstall of the page's own game, rolling and resizing; the context-menu button;
// the install-path box.
#include "T8StateTest.h"

#include "ArrowTip.h"
#include "T8ContextMenu.h"
#include "T8GameStateWidget.h"
#include "T8GameWidget.h"
#include "T8PathSelectWidget.h"
#include "background/T8BackgroundWidget.h"
#include "progress/T8Progress.h"

#include "DialogBase.h"
#include "IpcModel.h"
#include "SaveShot.h"
#include "menu/KivMenu.h"
#include "DevServer.h"
#include "KivToast.h"
#include "ModelSources.h"
#include "PurchaseDialog.h"
#include "SettingsStore.h"
#include "T8GameWidgetViewModel.h"
#include "K204Model.h"
#include "KivPathSelectionDialog.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "MyGamesTypes.h"
#include "RepositoryModel.h"
#include "T8GeneralDialog.h"
#include "svgbutton/KivButtons.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>

#include <optional>

// Builds T8 pages and their parts, emits the signals of the shared models by hand, and looks at
// the dialogs, strip, buttons and boxes that answer. The models are reached by edition through
// title() and shared by the pages of that edition, so one emission is heard by each live page. A
// page therefore has to exist before the signal it should hear, and a spy before the event it
// should record. Many reactions come later through the event loop, which is why the tests poll
// with until() before they look.
class T8PageTest : public T8StateTest
{
protected:
    // A type left in the shared set by a dialog that was not answered would keep the next test
    // from raising that dialog, so the set is emptied before the base class cleans up.
    void TearDown() override
    {
        T8GeneralDialog::openFailureTypes().clear();
        T8StateTest::TearDown();
    }

    // The caller owns the page although main is its parent: destroying it takes it out of the
    // parent's children. It is shown at once because isVisible() on its parts is true just when
    // the page itself is visible.
    std::unique_ptr<T8GameWidget> makePage(int edition)
    {
        auto page = std::make_unique<T8GameWidget>(edition,
                                                   LauncherConfig::gameIdForEdition(edition), main);
        page->setGeometry(0, 0, DialogTest::kWidth, DialogTest::kHeight - 80);
        page->show();
        return page;
    }
    // The texts of the open T8 general dialogs' buttons, left to right.
    static QStringList buttonTexts(const QWidget *dialog)
    {
        QStringList texts;
        // Hidden buttons are skipped, so a dialog whose buttons exist but are not shown gives an
        // empty list.
        for (const QPushButton *button : rowButtons(dialog))
            if (button->isVisible())
                texts << button->text();
        return texts;
    }
    // The open general dialogs of that type (the pipeline may answer a dialog with another).
    static QList<T8GeneralDialog *> generalDialogs(int type)
    {
        QList<T8GeneralDialog *> open;
        for (TextDialogBase *dialog : openTextDialogs()) {
            auto *general = qobject_cast<T8GeneralDialog *>(dialog);
            // A missing property converts to 0, so a general dialog without a type would be
            // counted under code 0.
            if (general && general->property("type").toInt() == type)
                open << general;
        }
        return open;
    }
};

TEST_F(T8PageTest, OnlyTheMainAndTwoEditionsHaveTheInformationAndGuideButtons)
{
    for (int edition = 0; edition < 4; ++edition) {
        SCOPED_TRACE(edition);
        auto page = makePage(edition);
        // Editions 1 and 2 do not hide the two buttons, they have none: the getters return null
        // there, and callers must check.
        const bool buttons = edition == 0 || edition == 3;
        EXPECT_EQ(page->infoButton() != nullptr, buttons);
        EXPECT_EQ(page->guideButton() != nullptr, buttons);
        EXPECT_FALSE(page->progress()->isVisible()) << "the strip starts hidden";
    }
}

TEST_F(T8PageTest, EachFailureCodeRaisesItsDialogOnceAcrossThePages)
{
    // Code 12 raises a dialog with neither text nor buttons. Code 3 is left out of the table
    // because its text comes from LauncherMgr and not from a fixed string.
    const struct
    {
        int code;
        const char *text;
        QStringList buttons;
    } rows[] = {
        {0, "游戏修复完成!是否开始更新？", {"退出", "确定"}},
        {1, "游戏修复失败，请重试", {"确定"}},
        {2, "获取版本信息异常，请检查网络", {"确定"}},
        {4, "资源下载时出现错误，请少侠尝试重新下载。", {"重试", "修复"}},
        {10, "游戏正在运行中\n少侠是否关闭游戏开始更新？", {"取消", "确定"}},
        {11, "更新程序异常退出，是否开始修复？", {"确定"}},
        {12, "", {}},
    };
    // Two pages of one edition are alive, so one signal reaches two listeners. Finding a single
    // dialog shows that the set of open types stops the second.
    auto first = makePage(1);
    auto second = makePage(1);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        emit title(1)->sigFailCode(row.code); // both pages hear it
        ASSERT_TRUE(until([&] { return generalDialogs(row.code).size() == 1; }));
        T8GeneralDialog *dialog = generalDialogs(row.code).first();
        EXPECT_EQ(dialog->text(), QString::fromUtf8(row.text));
        QStringList expected;
        for (const QString &text : row.buttons)
            expected << text;
        // The cancel button stands left of the confirm button.
        QStringList shown = buttonTexts(dialog);
        // Both lists are sorted, so this compares which buttons are shown and not their places.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        emit title(1)->sigFailCode(row.code);
        // Gives a second dialog the chance to appear; without it the count could be taken too
        // early and prove nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(generalDialogs(row.code).size(), 1) << "an open type is not raised again";
        dialog->reject();
        ASSERT_TRUE(until([&] { return generalDialogs(row.code).isEmpty(); }));
        // Answering the dialog frees its type, so that a later failure with the same code can be
        // shown again.
        EXPECT_FALSE(T8GeneralDialog::openFailureTypes().contains(row.code));
    }
    // Code 3 shows the pipeline's text of a failed download.
    emit title(1)->sigFailCode(3);
    // This dialog is left unanswered; TearDown takes its type out of the set.
    ASSERT_TRUE(until([] { return generalDialogs(3).size() == 1; }));
    EXPECT_EQ(generalDialogs(3).first()->text(), LauncherMgr::errorText(23));
}

TEST_F(T8PageTest, AFailureMessageOffersQuitOnlyForThirteenAndFourteen)
{
    auto page = makePage(2);
    for (const int code : {13, 14, 7}) {
        SCOPED_TRACE(code);
        // Made anew for each code, so the count starts at zero and at(0) is this code's answer.
        QSignalSpy answers(title(2).get(), &K204Model::sigFailureHandle);
        emit title(2)->sigFailMsg(code, QStringLiteral("the pipeline's words"));
        ASSERT_TRUE(until([&] { return generalDialogs(code).size() == 1; }));
        T8GeneralDialog *dialog = generalDialogs(code).first();
        EXPECT_EQ(dialog->text(), QStringLiteral("the pipeline's words"));
        // Codes 13 and 14 show the quit button; 7 stands for the other codes and must not.
        EXPECT_EQ(buttonTexts(dialog).contains(QStringLiteral("退出")), code != 7);
        EXPECT_TRUE(dialog->isModal()) << "opened window-modal";
        dialog->reject();
        ASSERT_TRUE(until([&] { return answers.count() == 1; }));
        // A rejection reports true with the code: for 13 the pipeline gets (true, 13).
        EXPECT_EQ(answers.at(0), (QList<QVariant>{true, code}));
    }
}

TEST_F(T8PageTest, TheRepairConfirmationConfirmsOrRaisesTheCodeFourDialogAgain)
{
    auto page = makePage(0);
    // The spy covers the accepting half. The rejecting half is judged by the dialog that follows
    // it.
    QSignalSpy answers(title(0).get(), &K204Model::sigFailureHandle);
    const QString question = QStringLiteral("修复客户端将会重新下载创角资源包，是否确认修复？");
    emit title(0)->sigConfirmRepair();
    // Looked up by its question, since the signal carries no code to search for.
    ASSERT_TRUE(until([&] { return openDialogWithText(question) != nullptr; }));
    openDialogWithText(question)->accept();
    ASSERT_TRUE(until([&] { return answers.count() == 1; }));
    // Accepting gives the pipeline a "not cancelled" answer for code 4, the download failure from
    // which the repair is offered.
    EXPECT_EQ(answers.at(0), (QList<QVariant>{false, 4}));

    emit title(0)->sigConfirmRepair();
    ASSERT_TRUE(until([&] { return openDialogWithText(question) != nullptr; }));
    openDialogWithText(question)->reject();
    // Declining leads back to the code 4 dialog, so the user can still choose between retry and
    // repair.
    EXPECT_TRUE(until([] {
        return openDialogWithText(QStringLiteral("资源下载时出现错误，请少侠尝试重新下载。"))
               != nullptr;
    }));
}

TEST_F(T8PageTest, OnlyTheMainEditionsPageFollowsTheButtonStateForTheSwitchButton)
{
    // The main edition is installed without the new version's file system: Start offers it.
    const QString folder = sandbox.filePath(QStringLiteral("t8-main"));
    // Just the path is stored and nothing is created in the folder. Path and installed flag are
    // set before the page is made.
    config(0)->setInstallPath(folder);
    config(0)->setInstalled(true);
    auto main0 = makePage(0);
    auto ptr = makePage(1);
    emit title(0)->sigButtonState(2);
    // isVisibleTo asks whether the button would show if the page did, so the state of the windows
    // above does not matter.
    EXPECT_TRUE(main0->switchToNewButton()->isVisibleTo(main0.get()));
    // The same state 2 on edition 1: its page has the button too, but leaves it hidden.
    emit title(1)->sigButtonState(2);
    EXPECT_FALSE(ptr->switchToNewButton()->isVisibleTo(ptr.get()));
    emit title(0)->sigButtonState(3);
    EXPECT_FALSE(main0->switchToNewButton()->isVisibleTo(main0.get()));
}

TEST_F(T8PageTest, AnotherGamesUninstallLeavesTheStripAndThePendingSwitchAlone)
{
    auto page = makePage(0);
    emit title(0)->sigDLPrepareInit();
    ASSERT_TRUE(page->progress()->isVisible());
    // Set before either uninstall, so that the first can show that it leaves the flag alone and
    // the second that it uses it up.
    title(0)->setSwitchVersionPending(true);
    QSignalSpy clicks(games().get(), &MyGamesModel::simClickGameStartBtn);
    // The page of edition 0 belongs to game 28, so 12 is a foreign game. This case has to come
    // first, because the page's own uninstall clears both the strip and the flag.
    emit games()->sigUninstalled(12, 2147483647);
    EXPECT_TRUE(page->progress()->isVisible());
    EXPECT_TRUE(title(0)->isSwitchVersionPending());
    EXPECT_EQ(clicks.count(), 0);

    // The page's own game: the pending switch downloads the new version, the strip goes.
    emit games()->sigUninstalled(28, 2147483647);
    EXPECT_FALSE(page->progress()->isVisible());
    EXPECT_FALSE(title(0)->isSwitchVersionPending());
    // The pending switch is carried out as a simulated click on the start button of game 28, once
    // and with that id.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 28);
}

TEST_F(T8PageTest, PipelineEventsShowAndHideTheStrip)
{
    auto page = makePage(3);
    // The rows run in order on one page and build on each other. "Another game loads" expects a
    // visible strip because "download prepare" has just shown it; the last row then hides it with
    // 64, the game of edition 3.
    const struct
    {
        const char *name;
        std::function<void()> event;
        bool shown;
    } rows[] = {
        {"patch init", [] { emit title(3)->sigPatchInit(); }, true},
        {"patch complete", [] { emit title(3)->sigPatchComplete(); }, false},
        {"extend init", [] { emit title(3)->sigExtendDownloadInit(); }, true},
        {"cancel ack", [] { emit title(3)->sigCancelDownloadAck(); }, false},
        {"switch version", [] { emit title(3)->sigT8SwitchVersion(false); }, true},
        {"extend complete", [] { emit title(3)->sigExtendDownloadComplete(); }, false},
        {"download prepare", [] { emit title(3)->sigDLPrepareInit(); }, true},
        {"another game loads", [] { emit ModelProvider::getModel<IpcModel>()->sigGameLoading(28); },
         true},
        {"its game loads", [] { emit ModelProvider::getModel<IpcModel>()->sigGameLoading(64); },
         false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.event();
        // Checked without waiting: the strip has to change while the signal is being emitted.
        EXPECT_EQ(page->progress()->isVisible(), row.shown);
    }
}

TEST_F(T8PageTest, RollingToTheMarginItHasStartsNoAnimationAndTheAreasFollowTheWidth)
{
    auto page = makePage(1);
    const int start = page->contentTopMargin();
    // rolling(true) aims at a margin of 48 and rolling(false) at 90. With a start of 48 this call
    // is rolling(true), which has nothing to move; with 90 it is rolling(false), likewise.
    page->rolling(start == 48);
    EXPECT_TRUE(page->findChildren<QPropertyAnimation *>().isEmpty());
    // The opposite argument now has a distance to cover: from 48 it goes to 90, from 90 to 48.
    page->rolling(start != 48);
    EXPECT_EQ(page->findChildren<QPropertyAnimation *>().size(), 1);
    // The animation is a child of the page and deletes itself when it ends, so an empty list means
    // that the margin has arrived.
    ASSERT_TRUE(until([&] { return page->findChildren<QPropertyAnimation *>().isEmpty(); }));
    EXPECT_EQ(page->contentTopMargin(), start == 48 ? 90 : 48);

    for (const int width : {900, 1600}) {
        SCOPED_TRACE(width);
        page->resize(width, 700);
        QCoreApplication::processEvents();
        for (const QWidget *area : page->findChildren<QWidget *>()) {
            if (area->maximumWidth() == 1280 && area->minimumWidth() == area->maximumWidth())
                EXPECT_EQ(area->width(), std::min(width, 1280));
        }
    }
}

TEST_F(T8PageTest, TheContextButtonAsksForTheMenuAtItsLowerRightCorner)
{
    T8ContextMenu button(46, main);
    button.move(300, 40);
    button.show();
    QSignalSpy asks(games().get(), &MyGamesModel::sigContextMenu);
    button.click();
    ASSERT_EQ(asks.count(), 1);
    EXPECT_EQ(asks.at(0).at(0).toInt(), 46);
    // bottomRight() of a QRect is the last pixel inside it, (35, 35) for a button of 36 by 36.
    // With the button at (300, 40) the menu is asked for at (335, 75) of the parent, given in
    // global coordinates.
    EXPECT_EQ(asks.at(0).at(1).toPoint(), button.mapToGlobal(button.rect().bottomRight()));
    EXPECT_EQ(button.size(), QSize(36, 36));
}

TEST_F(T8PageTest, ThePathBoxShowsOnlyBeforeTheFirstInstallOfItsChannelGame)
{
    // The first row meets the conditions together; the others break one each: the channel is
    // "platform" or begins with it, the channel's game is not the box's game, the game is 132, or
    // a path is already stored.
    const struct
    {
        const char *name;
        QString channel;
        int channelGame;
        int gameId;
        bool storedPath;
        bool shown;
    } rows[] = {
        {"channel package", QStringLiteral("tf_sem"), 46, 46, false, true},
        {"platform client", QStringLiteral("platform"), 46, 46, false, false},
        {"platform-like channel", QStringLiteral("platform_7"), 46, 46, false, false},
        {"another channel game", QStringLiteral("tf_sem"), 62, 46, false, false},
        {"game 132", QStringLiteral("tf_sem"), 132, 132, false, false},
        {"installed before", QStringLiteral("tf_sem"), 46, 46, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The settings are written before the box is made, since it is checked as soon as its host
        // is shown.
        setting(QStringLiteral("setting/channel/channel"), row.channel);
        setting(QStringLiteral("setting/channel/gameid"), row.channelGame);
        if (row.storedPath)
            repository()->setInstallPath(row.gameId, sandbox.filePath(QStringLiteral("old")));
        // Declared before the box, so the box is destroyed first. The other way round, the host
        // would delete a child that lives on the stack.
        QWidget host;
        T8PathSelectWidget box(row.gameId, &host);
        // Showing the host also shows children that were not hidden explicitly, so isVisible()
        // below reflects the box's own decision.
        host.show();
        EXPECT_EQ(box.isVisible(), row.shown);
        emit title(1)->sigInitDataFinish(row.gameId);
        // A box that stays hidden is not filled either, even when the data for its game arrives.
        EXPECT_EQ(box.isBuilt(), row.shown);
        // The stored path outlives the row and would hide the box in a later row of the same game.
        if (row.storedPath)
            repository()->clearInstallPath(row.gameId);
    }
}

TEST_F(T8PageTest, ThePathBoxIsBuiltOnceAndACancelStoresNothing)
{
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("tf_sem"));
    setting(QStringLiteral("setting/channel/gameid"), 64);
    T8PathSelectWidget box(64, main);
    box.show();
    // Both signals can lead to the contents being built. They are sent one after the other to show
    // that the second adds nothing.
    emit title(3)->sigInitDataFinish(64);
    emit games()->sigFetchGameSizeAck(64);
    ASSERT_TRUE(box.isBuilt());
    EXPECT_EQ(box.findChildren<QPushButton *>().size(), 1) << "the contents are built once";
    EXPECT_EQ(box.size(), QSize(290, 96));
    QSignalSpy clicks(&box, &T8PathSelectWidget::clicked);

    {
        // The answer is prepared before the click, because the lines after it expect the folder
        // dialog to be over already.
        ModalAnswers answers({ModalAnswers::closeButton()});
        box.findChild<QPushButton *>()->click();
    }
    ASSERT_EQ(clicks.count(), 1);
    // 0 reports a cancelled choice and 1 a chosen folder; the page clicks its state button just
    // for 1.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(repository()->installPath(64).isEmpty()) << "a cancel stores nothing";
}

TEST_F(T8PageTest, AChosenFolderClicksTheStateButtonAndTheButtonsClickHidesTheBox)
{
    auto page = makePage(1);
    QSignalSpy clicks(page->stateWidget()->button(), &QPushButton::clicked);
    // The box's signal is emitted directly, so no folder dialog opens.
    emit page->pathSelect()->clicked(0);
    // Lets a click that was merely queued arrive before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 0);
    emit page->pathSelect()->clicked(1);
    ASSERT_TRUE(until([&] { return clicks.count() == 1; }));
    EXPECT_TRUE(page->pathSelect()->isHidden()) << "a click on the state button hides the box";
}

// The QR-code tip's text, in the client's language and font, stays clear of its close button and
// inside the container's visible part.
TEST_F(T8PageTest, TheQrCodeTipsCloseButtonLeavesItsTextVisible)
{
    auto page = makePage(0);
    QWidget *container = page->qrCodeTips();
    ASSERT_NE(container, nullptr);
    auto *tip = container->findChild<ArrowTip *>();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->closeButton(), nullptr);
    container->show();
    // Positions are dependable once the window is exposed and the layouts have run, so nothing is
    // measured before.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // The label and the button have different parents, so both rectangles are moved into the
    // container's coordinates before they are compared.
    const auto inContainer = [container](const QWidget *widget) {
        return QRect(widget->mapTo(container, QPoint()), widget->size());
    };
    const QRect text = inContainer(tip->textLabel());
    const QRect close = inContainer(tip->closeButton());
    EXPECT_FALSE(text.intersects(close)) << "the close button covers the text";
    // The mask cuts the container to a shape, and what lies outside is not drawn. The test uses
    // the mask's bounding rectangle, not its exact outline.
    EXPECT_TRUE(container->mask().boundingRect().contains(text));
    EXPECT_TRUE(container->mask().boundingRect().contains(close));
    EXPECT_GE(container->width(), 290);
}

TEST_F(T8PageTest, PicturesOfThePagesOfTheMainAndPtrEditions)
{
    // The scene is switched before a page is made, so that the pages are built with the game scene
    // in front.
    emit games()->sigSwitchScene(ui::SceneTypeGame);
    for (const int edition : {0, 1}) {
        SCOPED_TRACE(edition);
        const int gameId = LauncherConfig::gameIdForEdition(edition);
        // Over the background clip that the server made with ffmpeg.
        ASSERT_TRUE(fetchGame(gameId));
        ASSERT_TRUE(catalogueEntry(gameId).value("background_video").toString().contains(
            "/static/movies/"));
        repository()->setLastGameId(gameId);
        auto page = makePage(edition);
        const auto *background = page->findChild<T8BackgroundWidget *>();
        ASSERT_NE(background, nullptr);
        // Attached before sigUpdate, which sets the background going, so that the first report is
        // not missed.
        QSignalSpy played(background, &T8BackgroundWidget::sigBgVideoPlayed);
        emit games()->sigUpdate(gameId);
        // The last report counts: an earlier false is passed over until the clip is playing.
        ASSERT_TRUE(until([&] { return !played.isEmpty() && played.last().at(0).toBool(); }));
        // Playing may be reported before a frame has been decoded, and a picture taken then would
        // lack the background.
        ASSERT_TRUE(until([&] { return !background->currentImage().isNull(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(shot(page.get(), QStringLiteral("page-edition-%1").arg(edition)));
    }
}

TEST_F(T8PageTest, TheOwnershipAnswerReleasesClaimsOrOffersThePurchase)
{
    startWebEngine(); // the purchase float is a web page
    ModelSources sources; // the session's token on the store's requests
    signIn();
    auto page = makePage(1);
    T8GameWidgetViewModel *viewModel = page->viewModel();
    QSignalSpy releases(games().get(), &MyGamesModel::sigReleaseChannel);
    // The test's clock runs in milliseconds, the trial times are in seconds.
    const qint64 now = nowMs / 1000;
    const QJsonObject inside{{"begin_time", now - 100}, {"end_time", now + 100}};
    enum Outcome { Release, Toast, Purchase, Nothing };
    // The trial window includes its begin but not its end: begin_time now + 1 is still too early,
    // and end_time equal to now is already too late. The refusal codes depend on the route: 5001
    // shows a toast after free_gain and nothing after free_trial, while 5003 does the reverse.
    // 4002, gained before, releases just like 200.
    const struct
    {
        const char *name;
        QJsonObject goods;
        Outcome outcome;
        const char *claim; // the route of the claim, if one is made
    } rows[] = {
        {"owned", {{"is_owned", true}}, Release, nullptr},
        {"with a free trial", {{"is_owned", false}, {"has_free_trial", 1}}, Release, nullptr},
        {"free, gained", {{"is_owned", false}, {"is_free", 1}, {"gain_code", 200}}, Release,
         "free_gain"},
        {"free, gained before", {{"is_owned", false}, {"is_free", 1}, {"gain_code", 4002}},
         Release, "free_gain"},
        {"free, refused 5001", {{"is_owned", false}, {"is_free", 1}, {"gain_code", 5001}}, Toast,
         "free_gain"},
        {"free, refused 5002", {{"is_owned", false}, {"is_free", 1}, {"gain_code", 5002}}, Toast,
         "free_gain"},
        {"free, refused 5003", {{"is_owned", false}, {"is_free", 1}, {"gain_code", 5003}}, Nothing,
         "free_gain"},
        {"before the trial",
         {{"is_owned", false},
          {"free_trial", QJsonObject{{"begin_time", now + 1}, {"end_time", now + 100}}}},
         Purchase, nullptr},
        {"at the trial's end",
         {{"is_owned", false},
          {"free_trial", QJsonObject{{"begin_time", now - 100}, {"end_time", now}}}},
         Purchase, nullptr},
        {"in the trial", {{"is_owned", false}, {"free_trial", inside}, {"trial_code", 200}},
         Release, "free_trial"},
        {"in the trial, refused 5003",
         {{"is_owned", false}, {"free_trial", inside}, {"trial_code", 5003}}, Toast, "free_trial"},
        {"in the trial, refused 5004",
         {{"is_owned", false}, {"free_trial", inside}, {"trial_code", 5004}}, Toast, "free_trial"},
        {"in the trial, refused 5001",
         {{"is_owned", false}, {"free_trial", inside}, {"trial_code", 5001}}, Nothing,
         "free_trial"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A single-game channel package, not yet released.
        settings::SettingsStore().remove(QStringLiteral("setting/channel/release"));
        // An earlier row may have released the channel, so its trace is removed; the assertion
        // below makes sure that this row starts unreleased.
        setting(QStringLiteral("setting/homeEnum"), 0);
        ASSERT_FALSE(repository()->isChannelReleased());
        releases.clear();
        KivToast::instance()->dialog()->hide();
        // The purchase dialog does not exist until it is first needed, so the pointer is checked
        // before use.
        if (viewModel->purchaseDialog())
            viewModel->purchaseDialog()->hide();
        QJsonObject command = row.goods;
        command.insert("cmd", "webapi.goods");
        command.insert("app_id", 46);
        // The row's name serves as the server's message, so the text of a toast can be traced to
        // the row that caused it.
        command.insert("msg", QString::fromLatin1(row.name));
        server->command(command);
        // Forgets the requests of earlier rows, so that a claim found below was made by this one.
        server->clear();

        emit games()->sigCheckOwnerShip();
        switch (row.outcome) {
        case Release:
            ASSERT_TRUE(until([&] { return releases.count() == 1; }));
            EXPECT_TRUE(repository()->isChannelReleased());
            break;
        case Toast:
            ASSERT_TRUE(until([] { return KivToast::instance()->dialog()->isVisible(); }));
            EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
                      QString::fromLatin1(row.name));
            break;
        case Purchase:
            ASSERT_TRUE(until([&] {
                return viewModel->purchaseDialog() && viewModel->purchaseDialog()->isVisible();
            }));
            break;
        // There is no visible result to wait for; the claim's request and the round trip below
        // give a wrong reaction time to appear.
        case Nothing:
            break;
        }
        if (row.claim) {
            const QByteArray route = QByteArray("/app/v1/game_store/app_content_goods/") + row.claim;
            ASSERT_TRUE(until([&] { return !server->requestsTo(route).isEmpty(); }));
        }
        // Lets answers that are still on their way arrive before the counts are taken, so that a
        // second release or a stray toast would be noticed.
        roundTrip();
        EXPECT_EQ(releases.count(), row.outcome == Release ? 1 : 0);
        if (row.outcome != Toast) {
            EXPECT_FALSE(KivToast::instance()->dialog()->isVisible());
        }
    }
}

TEST_F(T8PageTest, PicturesOfTheFailureDialogsThePathBoxAndTheStartStatesMenu)
{
    // The failure dialogs of the main edition.
    auto page = makePage(0);
    // Code 12 is left out, as its dialog has no text and no buttons to picture.
    for (const int code : {0, 1, 2, 3, 4, 10, 11}) {
        SCOPED_TRACE(code);
        emit title(0)->sigFailCode(code);
        ASSERT_TRUE(until([&] { return generalDialogs(code).size() == 1; }));
        T8GeneralDialog *dialog = generalDialogs(code).first();
        EXPECT_TRUE(saveShot(dialog, QStringLiteral("failure-code-%1").arg(code)));
        dialog->reject();
        // Waits for the dialog to go before the next code, so that the pictures do not overlap.
        ASSERT_TRUE(until([&] { return generalDialogs(code).isEmpty(); }));
    }
    emit title(0)->sigFailMsg(13, QStringLiteral("下载失败，请重试"));
    ASSERT_TRUE(until([] { return generalDialogs(13).size() == 1; }));
    EXPECT_TRUE(saveShot(generalDialogs(13).first(), QStringLiteral("failure-message-13")));
    generalDialogs(13).first()->reject();

    // The path box of a channel package before its first install.
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("tf_sem"));
    setting(QStringLiteral("setting/channel/gameid"), 64);
    {
        // As the parent it is declared before the box, so the box goes first when the scope ends,
        // before the menu is pictured.
        auto host = darkHost();
        T8PathSelectWidget box(64, host.get());
        box.move(300, 200);
        box.show();
        emit title(3)->sigInitDataFinish(64);
        emit games()->sigFetchGameSizeAck(64);
        ASSERT_TRUE(box.isBuilt());
        // The default folder is filled in after the contents are built, so the picture waits for
        // it.
        ASSERT_TRUE(until([&] { return !box.shownPath().isEmpty(); })) << "the default folder";
        QCoreApplication::processEvents();
        EXPECT_TRUE(shot(&box, QStringLiteral("path-box")));
    }

    // The menu of the start state over the page.
    signIn();
    // Stays empty until the callback runs. The wait ends on a failed answer too, since it asks for
    // a value and not for true.
    std::optional<bool> loaded;
    games()->getInstalledGameListBrief(0, 0, [&](ModelResult result, auto) { loaded = result.ok; });
    ASSERT_TRUE(until([&] { return loaded.has_value(); }));
    ASSERT_TRUE(fetchGame(28));
    const QString folder = sandbox.filePath(QStringLiteral("t8-0"));
    // QFile does not create missing directories, so the path is made before the marker file.
    QDir().mkpath(folder + QStringLiteral("/Client/Documents/Patch/Misc"));
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement.
    QFile(folder + QStringLiteral("/Client/Documents/Patch/Misc/extend_dl_done"))
        .open(QIODevice::WriteOnly);
    // The folder is stored both in the edition's configuration and in the repository, before the
    // button state is sent.
    config(0)->setInstallPath(folder);
    config(0)->setInstalled(true);
    repository()->setInstallPath(28, folder);
    pipelineButton(0, 2);
    T8GameStateWidget *state = page->stateWidget();
    // Makes sure that the menu below is the one of the start state, since another state could
    // offer other entries.
    ASSERT_EQ(state->state(), T8GameStateWidgetViewModel::GameStateStart);
    // Emitted directly in place of a mouse press on the menu part of the button.
    emit state->button()->clickedMenu();
    KivMenu *menu = state->viewModel()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(until([&] { return menu->isVisible(); }));
    // The separator is an action of the menu as well: one separator, the DLC entry and six others
    // make 8.
    EXPECT_EQ(menu->actions().size(), 8) << "separator, DLC and six entries";
    EXPECT_TRUE(saveShot(menu, QStringLiteral("menu-state-13")));
    menu->hide();
}
