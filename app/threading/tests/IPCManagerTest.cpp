// The messaging-plug-in manager on a worker thread of its own, with the real plug-in and
// MiscModel; the game download model records the downloads it is asked to start.
#include "GameRegularModel.h"
#include "IPCManager.h"
#include "MiscModel.h"
#include "ModelProvider.h"

#include "IpcAuth.h"
#include "LogCapture.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>
#include <zmq_addon.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Records, on the GUI thread, every download start with whether the channel was up by then.
class RecordingGames : public GameRegularModel
{
public:
    void init() override {}
    void startDownloader(int gameId) override
    {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        const auto misc = ModelProvider::getModel<MiscModel>();
        events.append(QStringLiteral("start %1, channel %2")
                          .arg(gameId)
                          .arg(misc && misc->isZmqInited() ? "up" : "down"));
    }

    QStringList events;
};

class IPCManagerTest : public ::testing::Test
{
protected:
    IPCManagerTest()
        : registry([this](int id) -> std::shared_ptr<Model> {
            if (id == MiscModel::kModelId)
                return misc;
            if (id == GameRegularModel::kModelId)
                return games;
            return nullptr;
        })
    {
        QObject::connect(misc.get(), &MiscModel::sigZeroMQPorts, misc.get(),
                         [this](int pubPort, int subPort, int gameId) {
                             games->events.append(QStringLiteral("ports for %1, channel %2")
                                                      .arg(gameId)
                                                      .arg(misc->isZmqInited() ? "up" : "down"));
                             announced = {pubPort, subPort};
                         });
        anchor->moveToThread(&worker);
        QObject::connect(&worker, &QThread::finished, anchor, &QObject::deleteLater);
        worker.start();
        onWorker([this] {
            manager = std::make_shared<IPCManager>();
            manager->connectSignals();
        });
    }

    ~IPCManagerTest() override
    {
        stopWorker();
        registry.clear();
    }

    // As the worker thread's entry ends it: the plug-in is stopped, then the manager dropped.
    void stopWorker()
    {
        if (!worker.isRunning())
            return;
        onWorker([this] {
            manager->quitPlugin();
            manager.reset();
        });
        worker.quit();
        worker.wait();
    }

    void onWorker(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(anchor, work, Qt::BlockingQueuedConnection);
    }

    static bool waitUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer guard(30000); // only against a hang
        while (!done()) {
            if (guard.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    bool waitForPorts()
    {
        return waitUntil([this] { return announced.first != 0; });
    }

    LogCapture log;
    std::shared_ptr<MiscModel> misc = std::make_shared<MiscModel>();
    std::shared_ptr<RecordingGames> games = std::make_shared<RecordingGames>();
    ModelProvider registry;
    QThread worker;
    QObject *anchor = new QObject; // lives on the worker thread, deleted as it ends
    std::shared_ptr<IPCManager> manager;
    std::pair<int, int> announced{0, 0};
};

struct RequestCase
{
    const char *name;
    std::vector<std::pair<bool, int>> requests; // (repair, game id), before the ports
    QStringList events;                         // in the order the GUI thread saw them
};

void PrintTo(const RequestCase &c, std::ostream *os)
{
    *os << c.name;
}

class IPCManagerRequestTest : public IPCManagerTest,
                              public ::testing::WithParamInterface<RequestCase>
{};

TEST_P(IPCManagerRequestTest, StartsEveryPendingDownloadOnceThenAnnouncesThePorts)
{
    for (const auto &[repair, gameId] : GetParam().requests) {
        if (repair)
            emit misc->sigInitZmqFromRepair(gameId);
        else
            emit misc->sigInitZmqReq(gameId);
    }
    ASSERT_TRUE(waitForPorts());
    EXPECT_EQ(games->events, GetParam().events);

    // One plug-in, whose ports and token MiscModel holds.
    EXPECT_EQ(log.count("[IPCManager]About to initlize IpcRelay"), 1) << log.text();
    EXPECT_GT(announced.first, 0);
    EXPECT_GT(announced.second, 0);
    EXPECT_EQ(misc->zmqPortArgs(), (QStringList{QStringLiteral("--subport:%1").arg(announced.first),
                                                QStringLiteral("--pubport:%1").arg(announced.second)}));
    EXPECT_EQ(misc->relayToken().size(), 64);
    EXPECT_FALSE(log.contains(misc->relayToken().toStdString()));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, IPCManagerRequestTest,
    ::testing::Values(
        RequestCase{"OneDownload", {{false, 7}}, {"start 7, channel up", "ports for 7, channel up"}},
        RequestCase{"TwoDownloadsInOrder",
                    {{false, 7}, {false, 8}, {false, 7}},
                    {"start 7, channel up", "start 8, channel up", "ports for 7, channel up"}},
        RequestCase{"RepairThenDownload",
                    {{true, 9}, {false, 8}, {true, 10}},
                    {"start 8, channel up", "ports for 9, channel up"}},
        RequestCase{"DownloadThenRepair",
                    {{false, 7}, {true, 9}},
                    {"start 7, channel up", "ports for 7, channel up"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IPCManagerTest, RequestRacingThePortsStartsOnceWithoutASecondPlugin)
{
    emit misc->sigInitZmqReq(7);
    ASSERT_TRUE(waitForPorts());
    // Sent while the channel was still down, handled after the ports: started at once; a game
    // already started is not started again.
    emit misc->sigInitZmqReq(8);
    emit misc->sigInitZmqReq(7);
    emit misc->sigInitZmqFromRepair(9);
    onWorker([] {}); // the three requests were handled and their starts posted
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(games->events, (QStringList{"start 7, channel up", "ports for 7, channel up",
                                          "start 8, channel up"}));
    EXPECT_EQ(log.count("[IPCManager]About to initlize IpcRelay"), 1) << log.text();
}

// A downloader's messages reach MiscModel::sigDownlaodAck, and MiscModel::sigDownloadReq reaches
// the downloader, through the plug-in the manager made.
TEST_F(IPCManagerTest, CarriesEventsAndOperationsBetweenMiscModelAndADownloader)
{
    emit misc->sigInitZmqReq(7);
    ASSERT_TRUE(waitForPorts());
    const std::string token = misc->relayToken().toStdString();

    zmq::context_t context;
    zmq::socket_t pub(context, zmq::socket_type::xpub);
    zmq::socket_t sub(context, zmq::socket_type::sub);
    for (zmq::socket_t *socket : {&pub, &sub}) {
        socket->set(zmq::sockopt::linger, 0);
        ipcrelay::makePlainClient(*socket, token);
    }
    sub.set(zmq::sockopt::subscribe, "");
    pub.connect("tcp://127.0.0.1:" + std::to_string(announced.second));
    sub.connect("tcp://127.0.0.1:" + std::to_string(announced.first));

    // The plug-in's subscription arrives once the token was accepted (the bound is only against
    // a hang).
    zmq::pollitem_t subscribed{pub.handle(), 0, ZMQ_POLLIN, 0};
    ASSERT_EQ(zmq::poll(&subscribed, 1, 30s), 1);
    QSignalSpy acks(misc.get(), &MiscModel::sigDownlaodAck);
    const std::vector<std::string> event{"12", "2", "{\"StateFlags\":2}"};
    std::vector<zmq::const_buffer> frames;
    for (const std::string &f : event)
        frames.push_back(zmq::buffer(f));
    zmq::send_multipart(pub, frames);
    ASSERT_TRUE(waitUntil([&] { return acks.size() == 1; }));
    EXPECT_EQ(acks.at(0), (QVariantList{12, 2, QStringLiteral("{\"StateFlags\":2}")}));

    // Operations are sent until the downloader's subscription has reached the plug-in, however
    // long that takes on a busy machine (the bound is only against a hang).
    std::vector<std::string> received;
    const QDeadlineTimer guard(30000);
    while (received.empty() && !guard.hasExpired()) {
        emit misc->sigDownloadReq(12, 4, QStringLiteral("go"));
        zmq::pollitem_t item{sub.handle(), 0, ZMQ_POLLIN, 0};
        if (zmq::poll(&item, 1, 10ms) == 0)
            continue;
        std::vector<zmq::message_t> parts;
        ASSERT_TRUE(zmq::recv_multipart(sub, std::back_inserter(parts)));
        for (const auto &part : parts)
            received.push_back(part.to_string());
    }
    EXPECT_EQ(received, (std::vector<std::string>{"12", "4", "go"}));
}

TEST_F(IPCManagerTest, QuitWithoutARequestDoesNothing)
{
    stopWorker();
    QCoreApplication::processEvents();
    EXPECT_TRUE(games->events.isEmpty());
    EXPECT_FALSE(misc->isZmqInited());
    EXPECT_TRUE(misc->relayToken().isEmpty());
    EXPECT_FALSE(log.contains("[IPCManager]"));
}

} // namespace
