// The fixture of the tests that run the worker thread's code against the local platform server:
// the registry holds the models of app/model and an upgrade model.
#pragma once

#include "ServerModelTest.h"
#include "ThreadEntry.h"
#include "UpgradeModel.h"

#include <QCoreApplication>
#include <QThread>

// The client's upgrade model, except that the registry's end leaves the process-wide exiting
// flag alone, so that the next test of the same process runs a client that is not exiting. The
// fixture ends the model's jobs itself; the flag has a test of its own, in a process of its own.
class FixtureUpgradeModel : public UpgradeModel
{
public:
    void uninit() override {}
};

class WorkerModelTest : public ServerModelTest
{
protected:
    WorkerModelTest()
    {
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == UpgradeModel::kModelId)
                return std::make_shared<FixtureUpgradeModel>();
            return createAppModel(id);
        };
    }

    void TearDown() override
    {
        if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
            upgrade->cancelAll();
        ServerModelTest::TearDown(); // waits for the pool's jobs, then ends the registry
    }
};

// The worker thread of the client with its entry, as the application starts and ends it. (Not
// "WorkerThread": the K204 pipeline has a class of that name, and two would break the one
// definition rule.)
class ClientWorkerThread
{
public:
    explicit ClientWorkerThread(int focusAppId = 0)
    {
        entry = new ThreadEntry(focusAppId);
        entry->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, entry, &QObject::deleteLater);
        QObject::connect(&thread, &QThread::finished, entry, &ThreadEntry::onfinished);
        QObject::connect(&thread, &QThread::started, entry, &ThreadEntry::onStart);
        thread.start();
    }
    ~ClientWorkerThread() { stop(); }

    void stop()
    {
        if (!thread.isRunning())
            return;
        thread.quit();
        thread.wait();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs `read` on the worker thread, after the managers were created.
    template <class Read>
    void onWorker(Read read)
    {
        QMetaObject::invokeMethod(entry, read, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    ThreadEntry *entry = nullptr;
};
