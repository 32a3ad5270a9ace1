#include "MiscModel.h"

#include "ModelTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

class MiscModelTest : public ModelTest
{
protected:
    std::shared_ptr<MiscModel> misc = ModelProvider::getModel<MiscModel>();
};

} // namespace

TEST_F(MiscModelTest, PortArgumentsFollowThePortsPublishedByTheWorker)
{
    EXPECT_FALSE(misc->isZmqInited());
    EXPECT_EQ(misc->zmqPortArgs(), QStringList({"--subport:0", "--pubport:0"}));

    std::thread worker([this] { misc->setZeroMQPorts(5555, 6666); });
    while (!misc->isZmqInited())
        std::this_thread::yield();
    EXPECT_EQ(misc->zmqPortArgs(), QStringList({"--subport:5555", "--pubport:6666"}));
    worker.join();
}

TEST_F(MiscModelTest, RestartDefaultsToTheLanguageRestart)
{
    QSignalSpy restart(misc.get(), &MiscModel::sigRestart);
    emit misc->sigRestart();
    ASSERT_EQ(restart.count(), 1);
    EXPECT_EQ(restart[0][0].toString(), "");
    EXPECT_EQ(restart[0][1].toInt(), 773);
}
