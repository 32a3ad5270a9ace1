#include "main.h"

#include "EventLog.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using platform::ServiceStatus;

class ServiceControl : public ::testing::Test
{
protected:
    void SetUp() override { platform::ServiceManagerLayer::setInstance(manager); }
    void TearDown() override { platform::ServiceManagerLayer::setInstance(nullptr); }

    // Runs the service as the dispatcher would, on a thread of its own.
    std::future<int> start(service::Service &service)
    {
        return std::async(std::launch::async, [&service] { return service.run(); });
    }

    std::shared_ptr<platform::FakeServiceManagerLayer> manager
        = std::make_shared<platform::FakeServiceManagerLayer>();
};

TEST_F(ServiceControl, StatusRecordsFollowTheStates)
{
    service::ServiceOptions options;
    options.waitMs = 60000;
    service::Service service(options);
    auto run = start(service);
    ASSERT_TRUE(manager->waitForState(platform::kServiceRunning));
    EXPECT_TRUE(manager->deliver(platform::kServiceControlInterrogate));
    EXPECT_EQ(manager->statuses().size(), 2u) << "control 4 reports nothing";
    // A stop during the wait ends the run at once: a wait of 60 s would hold the test.
    EXPECT_TRUE(manager->deliver(platform::kServiceControlStop));
    EXPECT_EQ(run.get(), 0);

    const std::vector<ServiceStatus> expected = {
        {16, platform::kServiceStartPending, 0, 0, 0, 1, 3000},
        {16, platform::kServiceRunning, 1, 0, 0, 0, 0},
        {16, platform::kServiceStopPending, 1, 0, 0, 2, 0},
        {16, platform::kServiceStopped, 1, 0, 0, 0, 0},
    };
    EXPECT_EQ(manager->statuses(), expected);
}

TEST_F(ServiceControl, StopDuringAPassIsHonouredAfterThePass)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    int passes = 0;
    service::ServiceOptions options;
    options.waitMs = 0;
    options.cycle = [&] {
        if (++passes == 1) {
            entered.set_value();
            released.wait();
        }
    };
    service::Service service(options);
    auto run = start(service);
    entered.get_future().wait();
    manager->deliver(platform::kServiceControlStop);
    EXPECT_EQ(manager->statuses().back().currentState, platform::kServiceStopPending);
    release.set_value();
    EXPECT_EQ(run.get(), 0);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(manager->statuses().back().currentState, platform::kServiceStopped);
}

TEST_F(ServiceControl, OnlyTheFirstHundredCyclesAreLogged)
{
    LogCapture log;
    int cycles = 0;
    service::ServiceOptions options;
    options.waitMs = 0;
    options.cycle = [&] {
        if (++cycles == 102)
            manager->deliver(platform::kServiceControlStop);
    };
    service::Service service(options);
    EXPECT_EQ(start(service).get(), 0);
    EXPECT_EQ(cycles, 102);
    std::vector<std::string> logged;
    for (const LogCapture::Line &line : log.lines()) {
        if (line.text.rfind("exec ", 0) == 0)
            logged.push_back(line.text);
    }
    ASSERT_EQ(logged.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(logged[size_t(i)], "exec " + std::to_string(i + 1));
}

TEST_F(ServiceControl, DispatchFailureAndLongNamesGiveTheDesignedEvent)
{
    const auto events = std::make_shared<platform::FakeEventLogLayer>();
    platform::EventLogLayer::setInstance(events);
    service::reportSvcError(QStringLiteral("StartServiceCtrlDispatcher"),
                            platform::kErrorFailedServiceControllerConnect);
    service::reportSvcError(QString(100, QLatin1Char('f')), 5);
    platform::EventLogLayer::setInstance(nullptr);

    ASSERT_EQ(events->events().size(), 2);
    const auto first = events->events()[0];
    EXPECT_EQ(first.source, QStringLiteral("ZorvaGamesService"));
    EXPECT_EQ(first.eventId, 0xC0020001u);
    EXPECT_EQ(first.strings, (QStringList{"ZorvaGamesService",
                                          "StartServiceCtrlDispatcher failed with 1063"}));
    EXPECT_EQ(events->events()[1].strings.value(1), QString(79, QLatin1Char('f')));
}

TEST_F(ServiceControl, RefusedHandlerEndsTheMainRoutine)
{
    manager = std::make_shared<platform::FakeServiceManagerLayer>(false);
    platform::ServiceManagerLayer::setInstance(manager);
    const auto events = std::make_shared<platform::FakeEventLogLayer>();
    platform::EventLogLayer::setInstance(events);
    LogCapture log;
    service::Service service;
    EXPECT_EQ(start(service).get(), 0);
    platform::EventLogLayer::setInstance(nullptr);
    EXPECT_TRUE(manager->statuses().empty());
    EXPECT_TRUE(log.contains("RegisterServiceCtrlHandler error"));
    ASSERT_EQ(events->events().size(), 1);
    EXPECT_TRUE(events->events()[0].strings.value(1).startsWith(
        QStringLiteral("RegisterServiceCtrlHandler failed with ")));
}
