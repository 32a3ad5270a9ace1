// The progress strip: the percent and speed texts, the bar with its lead and marks, the buttons
// through the pipeline's states, the pause debounce and the cancel confirmation.
#include "TarnfellTest.h"

#include "T8GeneralDialog.h"
#include "T8Progress.h"
#include "T8ProgressBar.h"
#include "T8ProgressInfo.h"

#include "K204Model.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SaveShot.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSvgWidget>

#include <memory>

namespace {

constexpr char kGray[] = ":/tarnfell/icon/tarnfell/label_cr_gray.png";
constexpr char kNearby[] = ":/tarnfell/icon/tarnfell/label_cr_nearby.png";
constexpr char kOverlap[] = ":/tarnfell/icon/tarnfell/label_cr_overlap.png";

class T8ProgressTest : public TarnfellTest
{
protected:
    void TearDown() override
    {
        host.reset();
        LauncherMgr::instanceOf(0)->downloadAction = 2;
        title(0)->setPatchFromGame(false);
        TarnfellTest::TearDown();
    }

    // The strip of edition 0 on a parchment page over the main window, 1280 wide.
    T8Progress &strip(int width = 1280)
    {
        host = std::make_unique<QWidget>(main);
        host->setObjectName(QStringLiteral("parchment"));
        host->setAttribute(Qt::WA_StyledBackground);
        host->setStyleSheet(QStringLiteral("#parchment{background:#E8D9BC;}"));
        host->setGeometry(0, 300, width, 82);
        auto *progress = new T8Progress(0, host.get());
        progress->setGeometry(0, 0, width, 82);
        host->show();
        QCoreApplication::processEvents();
        return *progress;
    }

    static void setInstalled(bool installed)
    {
        config(0)->settings().setValue(EditionSettings::Config, QStringLiteral("is_install"),
                                       installed);
    }

    // Lets the layouts take the new texts: each level of the strip asks its parent in turn.
    static void settle()
    {
        for (int level = 0; level < 4; ++level)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> host;
};

} // namespace

TEST_F(T8ProgressTest, ThePercentTextFollowsTheReportedFigure)
{
    T8Progress &progress = strip();
    T8ProgressInfo &info = *progress.info();
    const struct
    {
        float progress;
        float percent;
        const char *text; // null: the figure's box is hidden and its label empty
    } rows[] = {
        {45.3f, -1, "45.3%"},  {10, 99.94f, "99.9%"}, {10, 99.96f, "100.0%"},
        {10, 100, nullptr},    {20, 0, "20.0%"},      {30, -5, "30.0%"},
        {12, 45.3f, "45.3%"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.percent);
        emit title(0)->sigProgressUpdate(row.progress, QStringLiteral("下载中"), row.percent);
        EXPECT_EQ(info.percentLabel()->text(), row.text ? QString::fromLatin1(row.text) : QString());
        EXPECT_EQ(info.percentBox()->isVisibleTo(&progress), row.text != nullptr);
        EXPECT_EQ(info.statusLabel()->text(), QStringLiteral("下载中"));
        EXPECT_FLOAT_EQ(progress.bar()->progress(), row.progress) << "the bar follows the first";
    }
    emit title(1)->sigProgressUpdate(77, QStringLiteral("other"), 77);
    EXPECT_EQ(info.statusLabel()->text(), QStringLiteral("下载中")) << "another edition's report";
}

TEST_F(T8ProgressTest, TheBarsLeadAndMarksSitWhereTheProgressIs)
{
    T8ProgressBar bar(0);
    bar.resize(800, 20);
    bar.setProgressPercent(12.34f);
    EXPECT_EQ(bar.bar()->value(), 123) << "tenths of a percent, truncated";
    EXPECT_EQ(bar.firstMark()->x(), -120) << "before the marks are known they sit at -10 %";
    EXPECT_EQ(bar.secondMark()->x(), -120);

    // At 800 px the marks of 25 % and 50 % lie at 200 and 400 px; placing compares 13 px early.
    bar.setMarks(25, 50);
    const char *secondGray = ":/tarnfell/icon/tarnfell/label_cd_gray.png";
    const struct
    {
        float progress;
        int lead;
        const char *first;
        const char *second;
    } rows[] = {
        {0, -49, kGray, secondGray},
        {23.5f, 138, kNearby, secondGray},
        {23.375f, 137, kNearby, secondGray}, // exactly at the margin: unchanged
        {23.25f, 136, kGray, secondGray},
        {23.375f, 137, kGray, secondGray},
        {48.5f, 338, kNearby, ":/tarnfell/icon/tarnfell/label_cd_nearby.png"},
        {50.125f, 351, kNearby, ":/tarnfell/icon/tarnfell/label_cd_overlap.png"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.progress);
        bar.setProgressPercent(row.progress);
        EXPECT_EQ(bar.lead()->x(), row.lead);
        EXPECT_EQ(bar.lead()->size(), QSize(50, 6));
        EXPECT_EQ(bar.firstMark()->x(), 160);
        EXPECT_EQ(bar.secondMark()->x(), 360);
        EXPECT_EQ(T8ProgressBar::markImage(bar.firstMark()), QString::fromLatin1(row.first));
        EXPECT_EQ(T8ProgressBar::markImage(bar.secondMark()), QString::fromLatin1(row.second));
    }
    emit title(0)->sigInitDataFinish(28);
    EXPECT_EQ(bar.firstMark()->x(), -40) << "the edition's shares (none loaded here: 0 %)";
}

TEST_F(T8ProgressTest, TheFirstMarkResetsWithItsWiderMarginAndStaysOnceReached)
{
    T8ProgressBar bar(0);
    bar.resize(1000, 20);
    bar.setMarks(30, 60);
    // 27.6 % lies 24 px before the mark: inside the reset's 25 px, outside the placing's 13.
    bar.setProgressPercent(27.6f);
    EXPECT_EQ(T8ProgressBar::markImage(bar.firstMark()), kGray);
    bar.setFirstPackageReached(false);
    EXPECT_EQ(T8ProgressBar::markImage(bar.firstMark()), kNearby);
    bar.setProgressPercent(27.4f);
    EXPECT_EQ(T8ProgressBar::markImage(bar.firstMark()), kGray) << "placing again: 13 px";

    bar.setFirstPackageReached(true);
    for (const float percent : {0.0f, 29.0f, 90.0f}) {
        bar.setProgressPercent(percent);
        EXPECT_EQ(T8ProgressBar::markImage(bar.firstMark()), kOverlap) << percent;
    }
    // The cancel's acknowledgement and any edition's uninstall reset it.
    emit title(0)->sigCancelDownloadAck();
    EXPECT_EQ(T8ProgressBar::markImage(bar.firstMark()), kGray);
    EXPECT_FLOAT_EQ(bar.progress(), 0);
    bar.setFirstPackageReached(true);
    bar.setProgressPercent(50);
    emit ModelProvider::getModel<MyGamesModel>()->sigUninstalled(7, 0);
    EXPECT_FLOAT_EQ(bar.progress(), 50) << "another game's uninstall";
    emit ModelProvider::getModel<MyGamesModel>()->sigUninstalled(64, 0);
    EXPECT_FLOAT_EQ(bar.progress(), 0) << "any edition's uninstall";
    EXPECT_EQ(T8ProgressBar::markImage(bar.firstMark()), kGray);
}

TEST_F(T8ProgressTest, TheSpeedTextNamesTheSpeedAndTheTimeLeft)
{
    T8Progress &progress = strip();
    QLabel *speed = progress.info()->speedLabel();
    const struct
    {
        const char *name;
        bool installed;
        const char *text;
        QString shown;
    } rows[] = {
        {"low speed", false, "LOW_SPEED", QStringLiteral("（预计--:--:--进入游戏）")},
        {"first install", false, "2MB/s|00:10:00",
         QStringLiteral("<html><head/><body><p><span style='color:#BD8B28;'>2MB/s</span>（预计00:10:00可进入游戏）</p></body></html>")},
        {"update", true, "2MB/s|00:10:00",
         QStringLiteral("<html><head/><body><p><span style='color:#BD8B28;'>2MB/s</span>（预计00:10:00下载完成）</p></body></html>")},
        {"low speed in other letters", false, "low_speed",
         QStringLiteral("<html><head/><body><p><span style='color:#BD8B28;'>low_speed</span>（预计--:--:--可进入游戏）</p></body></html>")},
        {"no time left", false, "3MB/s",
         QStringLiteral("<html><head/><body><p><span style='color:#BD8B28;'>3MB/s</span>（预计--:--:--可进入游戏）</p></body></html>")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        setInstalled(row.installed);
        emit title(0)->sigSpeedUpdate(QString::fromLatin1(row.text));
        EXPECT_EQ(speed->text(), row.shown);
    }
    emit title(0)->sigSpeedUpdate(QString());
    EXPECT_EQ(speed->text(), rows[4].shown) << "an empty text changes nothing";
}

TEST_F(T8ProgressTest, TheButtonsFollowThePipelinesStates)
{
    T8Progress &progress = strip();
    T8ProgressInfo &info = *progress.info();
    const auto visible = [&](QWidget *widget) { return widget->isVisibleTo(&progress); };
    const struct
    {
        const char *name;
        bool enter;
        int state;
        int action;
        bool pause;
        bool cancel;
    } rows[] = {
        {"download entered", true, 5, 3, true, true},
        {"download left while paused", false, 5, 6, true, true},
        {"download left", false, 5, 3, false, false},
        {"patch entered", true, 8, 3, false, false},
        {"patch left", false, 8, 3, true, false},
        {"download entered again", true, 5, 3, true, true},
        {"extend download entered", true, 11, 3, true, false},
        {"another state entered", true, 7, 3, true, false},
        {"extend download left", false, 11, 3, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        LauncherMgr::instanceOf(0)->downloadAction = row.action;
        if (row.enter)
            emit title(0)->sigStateEnter(row.state);
        else
            emit title(0)->sigStateLeave(row.state);
        EXPECT_EQ(visible(info.pauseButton()), row.pause);
        EXPECT_EQ(visible(info.cancelButton()), row.cancel);
    }

    emit title(0)->sigStateEnter(5);
    info.speedLabel()->setText(QStringLiteral("2MB/s"));
    LauncherMgr::instanceOf(0)->downloadAction = 6;
    emit title(0)->sigDownloadAction(0);
    EXPECT_TRUE(visible(info.pauseButton())) << "paused: no verification yet";
    LauncherMgr::instanceOf(0)->downloadAction = 3;
    emit title(0)->sigDownloadAction(1);
    EXPECT_TRUE(visible(info.pauseButton()));
    emit title(0)->sigDownloadAction(0);
    EXPECT_FALSE(visible(info.pauseButton()));
    EXPECT_FALSE(visible(info.cancelButton()));
    EXPECT_EQ(info.statusLabel()->text(), QStringLiteral("正在校验文件..."));
    EXPECT_TRUE(info.speedLabel()->text().isEmpty());
}

TEST_F(T8ProgressTest, ASecondToggleWithinThreeSecondsIsPutBack)
{
    T8Progress &progress = strip();
    QPushButton *pause = progress.info()->pauseButton();
    emit title(0)->sigStateEnter(5);
    QSignalSpy toggles(title(0).get(), &K204Model::sigPauseOrContinueDownload);
    pause->click();
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_TRUE(toggles.at(0).at(0).toBool()) << "paused";
    EXPECT_FALSE(progress.info()->speedLabel()->isVisibleTo(&progress));
    nowMs += 2999;
    pause->click();
    EXPECT_EQ(toggles.count(), 1) << "nothing sent";
    EXPECT_TRUE(pause->isChecked()) << "put back";
    nowMs += 1;
    pause->click();
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_FALSE(toggles.at(1).at(0).toBool()) << "continued";
    EXPECT_TRUE(progress.info()->speedLabel()->isVisibleTo(&progress));
}

TEST_F(T8ProgressTest, CancellingAsksFirstAndSendsTheDowngradeMode)
{
    T8Progress &progress = strip();
    emit title(0)->sigStateEnter(5);
    QSignalSpy cancels(title(0).get(), &K204Model::sigCancelDownload);
    QSignalSpy handled(title(0).get(), &K204Model::sigFailureHandle);
    const struct
    {
        bool fromGame;
        const char *text;
    } rows[] = {
        {false, "是否取消下载？（会删除已下载文件）"},
        {true, "取消后需要在游戏内再次点击切换，是否取消下载？"},
    };
    useLanguage(QStringLiteral("zh_Hans"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fromGame);
        title(0)->setPatchFromGame(row.fromGame);
        cancels.clear();
        progress.info()->cancelButton()->click();
        auto *dialog = main->findChild<T8GeneralDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("警告"));
        EXPECT_EQ(dialog->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(dialog->property("type").toInt(), -1);
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(cancels.count(), 0) << "rejected: the download goes on";
        progress.info()->cancelButton()->click();
        dialog = main->findChild<T8GeneralDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(pressDialogButton("confirm")) << "the confirm button is the OK button";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(cancels.count(), 1);
        EXPECT_EQ(cancels.at(0).at(0).toBool(), row.fromGame);
    }
    EXPECT_EQ(handled.count(), 0) << "the confirmation reports nothing else";
    useLanguage(QStringLiteral("en"));

    progress.info()->pauseButton()->setChecked(true);
    progress.info()->statusLabel()->setText(QStringLiteral("x"));
    emit title(0)->sigCancelDownloadAck();
    EXPECT_FALSE(progress.info()->pauseButton()->isChecked());
    EXPECT_EQ(progress.info()->percentLabel()->text(), QStringLiteral("0%"));
    EXPECT_TRUE(progress.info()->statusLabel()->text().isEmpty());
}

TEST_F(T8ProgressTest, TheExtrasHideAndTheLineKeepsToTheWidth)
{
    T8Progress &progress = strip(1600);
    EXPECT_EQ(progress.info()->width(), 1280);
    progress.resize(900, 82);
    EXPECT_EQ(progress.info()->width(), 900);
    progress.setExtrasHidden(true, true);
    EXPECT_FALSE(progress.bar()->firstMark()->isVisibleTo(&progress));
    EXPECT_FALSE(progress.bar()->secondMark()->isVisibleTo(&progress));
    EXPECT_FALSE(progress.info()->autoStartButton()->isVisibleTo(&progress));
    progress.setExtrasHidden(false, false);
    EXPECT_TRUE(progress.bar()->firstMark()->isVisibleTo(&progress));
    EXPECT_TRUE(progress.info()->autoStartButton()->isVisibleTo(&progress));

    EXPECT_TRUE(progress.info()->autoStartButton()->isChecked()) << "auto start by default";
    progress.info()->autoStartButton()->click();
    EXPECT_FALSE(config(0)->getAutoStart());
    progress.info()->autoStartButton()->click();
    EXPECT_TRUE(config(0)->getAutoStart());
}

TEST_F(T8ProgressTest, Pictures)
{
    useLanguage(QStringLiteral("zh_Hans"));
    T8Progress &progress = strip();
    emit title(0)->sigStateEnter(5);
    settle();
    EXPECT_TRUE(shot(host.get(), QStringLiteral("t8_progress_0")));

    progress.bar()->setMarks(30, 60);
    emit title(0)->sigProgressUpdate(45.3f, QStringLiteral("正在下载资源"), -1);
    emit title(0)->sigSpeedUpdate(QStringLiteral("2.5MB/s|00:10:00"));
    settle();
    EXPECT_TRUE(shot(host.get(), QStringLiteral("t8_progress_45")));
    // The chunk's colour fills the bar from its start, the lead's glow ends it at 45.3 %; the
    // groove's grey shows beyond.
    QProgressBar *bar = progress.bar()->bar();
    const QImage picture = bar->grab().toImage();
    int filled = 0;
    for (int x = 0; x < picture.width(); ++x)
        filled += QColor(picture.pixel(x, 3)) != QColor(QStringLiteral("#898886")) ? 1 : 0;
    EXPECT_EQ(QColor(picture.pixel(100, 3)), QColor(QStringLiteral("#C79E70")));
    EXPECT_NEAR(double(filled) / picture.width(), 0.453, 0.01) << filled;

    emit title(0)->sigExtendDownloadStart();
    settle();
    EXPECT_TRUE(shot(host.get(), QStringLiteral("t8_progress_first_package_reached")));

    progress.info()->pauseButton()->click();
    settle();
    EXPECT_TRUE(shot(host.get(), QStringLiteral("t8_progress_paused")));
    useLanguage(QStringLiteral("en"));
}
