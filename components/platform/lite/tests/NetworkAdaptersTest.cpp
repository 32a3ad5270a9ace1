#include "NetworkAdapters.h"

#include "Sandbox.h"

#include <QFile>

#include <gtest/gtest.h>

#include <net/if.h>

namespace {

using NetworkAdapters = SandboxTest;

TEST_F(NetworkAdapters, OnlyInterfacesOnADeviceWithNameAndDriver)
{
    // The loopback interface exists everywhere; the fixture tree gives it a device and a driver.
    const unsigned loopback = ::if_nametoindex("lo");
    ASSERT_NE(loopback, 0u);
    EXPECT_TRUE(platform::LinuxAdapterSource(path("empty").toStdString()).adapters().empty());

    writeFile("sys/class/net/lo/device/uevent", "");
    writeFile("sys/drivers/fakenic/bind", "");
    ASSERT_TRUE(QFile::link(path("sys/drivers/fakenic"), path("sys/class/net/lo/device/driver")));
    const auto adapters = platform::LinuxAdapterSource(path("sys").toStdString()).adapters();
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].name, "lo");
    EXPECT_EQ(adapters[0].index, int(loopback));
    EXPECT_EQ(adapters[0].description, "lo fakenic");
    EXPECT_EQ(adapters[0].address, std::vector<unsigned char>(6, 0));
}

} // namespace
