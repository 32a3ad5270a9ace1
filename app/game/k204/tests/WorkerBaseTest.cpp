// The worker framework: the message queue, and the start, run and stop steps of a worker's job.
#include "worker/WorkerBase.h"

#include "LogCapture.h"
#include "QtPrinters.h"

#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// A job that waits for the test's go, then does units of work until it is stopped and ends with
// code 117.
class LoopWorker : public WorkerBase
{
public:
    LoopWorker()
        : WorkerBase(0, QStringLiteral("LoopWorker"))
    {}
    ~LoopWorker() override { go.release(); }

    void run() override
    {
        go.acquire();
        WorkerBase::run();
        while (status() != Stopped) {
            postMessage(WorkerCode::VerifyFileNumber, 0, {}, QString::number(++units));
            if (units == 1)
                firstUnit.release();
            QThread::yieldCurrentThread();
        }
        postMessage(WorkerCode::ThreadEnded);
        ended.release();
    }

    QSemaphore go;
    QSemaphore firstUnit;
    QSemaphore ended;
    std::atomic<int> units{0};
};

std::vector<WorkerMessage> drain(WorkerBase &worker)
{
    std::vector<WorkerMessage> messages;
    WorkerMessage message;
    while (worker.takeMessage(message))
        messages.push_back(message);
    return messages;
}

TEST(WorkerQueue, TakeOnAnEmptyQueueLeavesTheRecordAlone)
{
    LoopWorker worker;
    WorkerMessage out{42, 1.5f, QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("r")};
    EXPECT_FALSE(worker.takeMessage(out));
    EXPECT_EQ(out.code, 42);
    EXPECT_EQ(out.param, QStringLiteral("p"));

    worker.postMessage(WorkerCode::FileOpenError, -1, QStringLiteral("open failed"),
                       QStringLiteral("vorm_100_0.7z"), QStringLiteral("OpenFileError"));
    ASSERT_TRUE(worker.takeMessage(out));
    EXPECT_EQ(out.code, WorkerCode::FileOpenError);
    EXPECT_EQ(out.value, -1.0f);
    EXPECT_EQ(out.msg, QStringLiteral("open failed"));
    EXPECT_EQ(out.param, QStringLiteral("vorm_100_0.7z"));
    EXPECT_EQ(out.reason, QStringLiteral("OpenFileError"));

    worker.postMessage(1);
    worker.postMessage(2);
    worker.clearMessages();
    EXPECT_FALSE(worker.takeMessage(out));
}

TEST(WorkerQueue, TwoPostingThreadsKeepTheirOrder)
{
    LoopWorker worker;
    constexpr int kEach = 2000;
    auto post = [&worker](const QString &tag) {
        for (int i = 0; i < kEach; ++i)
            worker.postMessage(WorkerCode::InstallFileNumber, 0, tag, QString::number(i));
    };
    std::thread first(post, QStringLiteral("A"));
    std::thread second(post, QStringLiteral("B"));
    first.join();
    second.join();

    int next[2] = {0, 0};
    const auto messages = drain(worker);
    ASSERT_EQ(messages.size(), 2u * kEach);
    for (const WorkerMessage &message : messages) {
        int &expected = next[message.msg == QLatin1String("A") ? 0 : 1];
        ASSERT_EQ(message.param.toInt(), expected) << message.msg.toStdString();
        ++expected;
    }
}

TEST(WorkerJob, AStopBeforeRunIsKept)
{
    LogCapture log;
    LoopWorker worker;
    worker.start();
    EXPECT_EQ(worker.status(), WorkerBase::Started);
    worker.stop(); // the thread waits for `go`, so it has not entered the base run yet
    worker.go.release();
    worker.ended.acquire();

    EXPECT_EQ(worker.units.load(), 0);
    EXPECT_EQ(worker.status(), WorkerBase::Stopped);
    const auto messages = drain(worker);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, WorkerCode::ThreadEnded);
    for (const char *step :
         {"[Worker] LoopWorker start", "[Worker] LoopWorker stop", "[Worker] LoopWorker run"}) {
        const auto lines = log.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [step](const LogCapture::Line &line) { return line.text == step; }),
                  1)
            << step << "\n"
            << log.text();
    }
}

TEST(WorkerJob, AStopInsideTheLoopEndsItAndTheWorkerCanStartAgain)
{
    LoopWorker worker;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        worker.units = 0;
        worker.start();
        worker.go.release();
        worker.firstUnit.acquire();
        EXPECT_EQ(worker.status(), WorkerBase::Running);
        worker.stop();
        worker.ended.acquire();

        const auto messages = drain(worker);
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages.back().code, WorkerCode::ThreadEnded);
        EXPECT_EQ(int(messages.size()) - 1, worker.units.load());
        for (size_t i = 0; i + 1 < messages.size(); ++i)
            ASSERT_EQ(messages[i].param.toInt(), int(i) + 1);
    }
}

} // namespace
