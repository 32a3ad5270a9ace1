/*
 * Drives GlobalSignalModel through its signals and checks its answers. The window test supplies
 * the state through a callback and compares the query with the signal sent on; the other test
 * follows the ready flag.
 */
#include "GlobalSignalModel.h"

#include "ModelTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GlobalSignalModelTest : public ModelTest
{
protected:
    std::shared_ptr<GlobalSignalModel> hub = ModelProvider::getModel<GlobalSignalModel>();
};

} // namespace

TEST_F(GlobalSignalModelTest, WindowIsShownUnlessMissingOrMinimised)
{
    QSignalSpy shown(hub.get(), &GlobalSignalModel::sigIsWindowShow);
    {
        LogCapture log;
        EXPECT_FALSE(hub->isWindowShow());
        // No state callback is set yet, so even a maximised report counts as hidden.
        emit hub->sigWindowState(Qt::WindowMaximized);
        const LogCapture::Line hidden{spdlog::level::info, "[ws] window is hide", "isWindowShow"};
        const std::vector<LogCapture::Line> infos = log.lines(spdlog::level::info);
        EXPECT_NE(std::find(infos.begin(), infos.end(), hidden), infos.end()) << log.text();
    }
    ASSERT_EQ(shown.count(), 1);
    // takeFirst() empties the spy, so each later count of 1 stands for one new report.
    EXPECT_FALSE(shown.takeFirst()[0].toBool());

    struct Case
    {
        const char *name;
        Qt::WindowStates window;
        bool shown;
    };
    // The minimised bit decides, even when the maximised bit is set with it.
    const Case cases[] = {
        {"normal", Qt::WindowNoState, true},
        {"maximised", Qt::WindowMaximized, true},
        {"minimised", Qt::WindowMinimized, false},
        {"minimised from maximised", Qt::WindowMinimized | Qt::WindowMaximized, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hub->setMainWindowState([state = c.window] { return state; });
        EXPECT_EQ(hub->isWindowShow(), c.shown);
        // The state that the signal carries does not count.
        emit hub->sigWindowState(Qt::WindowNoState);
        // One report after both steps: the query itself must not send the signal.
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.takeFirst()[0].toBool(), c.shown);
    }
}

TEST_F(GlobalSignalModelTest, ReadyFlagFollowsTheLastReport)
{
    EXPECT_FALSE(hub->isJsReady());
    emit hub->sigJsReady(true);
    EXPECT_TRUE(hub->isJsReady());
    emit hub->sigJsReady(false);
    EXPECT_FALSE(hub->jsReady);
    // Nothing here sets these two, so they must still hold their starting values.
    EXPECT_EQ(hub->rollState, 1);
    EXPECT_FALSE(hub->singleGameChannelPending);
}
