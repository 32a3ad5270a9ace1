#include "PortManager.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

namespace {

TEST(PortManager, BasesZeroAnd20000ShareARange)
{
    PortManager &ports = PortManager::instance();
    for (int base : {0, 20000}) {
        SCOPED_TRACE(base);
        const int port = ports.allocatePort(base);
        EXPECT_GE(port, 20000);
        EXPECT_LE(port, 24999);
    }
    const int dlc = ports.allocatePort(40000);
    EXPECT_GE(dlc, 40000);
    EXPECT_LE(dlc, 44999);
}

TEST(PortManager, AHandedOutPortIsNotHandedOutAgainUntilReleased)
{
    PortManager &ports = PortManager::instance();
    const int held = ports.allocatePort(50000);
    QSet<int> seen{held};
    for (int i = 0; i < 64; ++i) {
        const int port = ports.allocatePort(50000);
        EXPECT_FALSE(seen.contains(port)) << port;
        seen.insert(port);
    }
    ports.releasePort(12345); // never handed out: nothing changes
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(seen.contains(ports.allocatePort(50000)));
}

TEST(PortManager, CandidatesThatCannotBeBoundGiveASystemPort)
{
    std::vector<std::unique_ptr<QTcpServer>> holders;
    QSet<int> candidates;
    for (int i = 0; i < 3; ++i) {
        auto holder = std::make_unique<QTcpServer>();
        ASSERT_TRUE(holder->listen(QHostAddress::Any, 0));
        candidates.insert(holder->serverPort());
        holders.push_back(std::move(holder));
    }
    const int port = PortManager::instance().getAvailablePort(candidates);
    EXPECT_GT(port, 0);
    EXPECT_FALSE(candidates.contains(port));

    const int freed = holders.front()->serverPort();
    holders.front()->close();
    EXPECT_EQ(PortManager::instance().getAvailablePort(candidates), freed);
}

TEST(PortManager, TwoThreadsNeverGetTheSamePort)
{
    auto allocate = [] {
        std::vector<int> ports;
        for (int i = 0; i < 100; ++i)
            ports.push_back(PortManager::instance().allocatePort(30000));
        return ports;
    };
    auto first = std::async(std::launch::async, allocate);
    auto second = std::async(std::launch::async, allocate);
    QSet<int> all;
    for (auto *future : {&first, &second}) {
        for (int port : future->get()) {
            EXPECT_GE(port, 30000);
            EXPECT_LE(port, 34999);
            all.insert(port);
        }
    }
    EXPECT_EQ(all.size(), 200);
}

} // namespace
