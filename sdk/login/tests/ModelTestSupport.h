// A role test with a worker thread that serves as a login model's executor or poster, and a way
// to run one operation and wait for its record.
#pragma once

#include "RequestHarness.h"

#include "framework_thread.h"
#include "task.h"

#include <optional>
#include <thread>

class WorkerRoleTest : public RoleTest
{
protected:
    using Task = std::function<void()>;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        ASSERT_TRUE(worker.StartWithLoop(0));
        std::atomic<bool> known{false};
        worker.message_loop()->PostTask(qbase::NewRunnableFunction([this, &known] {
            workerThread = std::this_thread::get_id();
            known = true;
        }));
        ASSERT_TRUE(pump([&] { return known.load(); }));
    }
    void TearDown() override
    {
        worker.Stop();
        RoleTest::TearDown();
    }

    // Posts to the worker thread.
    std::function<void(Task)> toWorker()
    {
        return [this](Task task) {
            worker.message_loop()->PostTask(qbase::NewRunnableFunction(std::move(task)));
        };
    }
    // Starts one operation and waits for its record; the callback's thread is kept.
    template<typename Record, typename Start>
    Record run(Start start)
    {
        std::optional<Record> result;
        std::atomic<bool> done{false};
        start([&](Record record) {
            callbackThread = std::this_thread::get_id();
            result = std::move(record);
            done = true;
        });
        EXPECT_TRUE(pump([&] { return done.load(); }));
        return result.value_or(Record{});
    }
    int callsTo(const QString &route)
    {
        int count = 0;
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray())
            count += call.toObject()[QStringLiteral("route")].toString() == route;
        return count;
    }
    // The parameters of the latest call to a route.
    QJsonObject lastParamsOf(const QString &route)
    {
        QJsonObject params;
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
            if (call.toObject()[QStringLiteral("route")].toString() == route)
                params = call.toObject()[QStringLiteral("params")].toObject();
        }
        return params;
    }

    qbase::FrameworkThread worker{"login_model_test"};
    std::thread::id callbackThread;
    std::thread::id workerThread;
};
