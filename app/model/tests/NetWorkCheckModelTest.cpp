#include "NetWorkCheckModel.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <gtest/gtest.h>

class NetWorkCheckTest : public SandboxTest
{
};

TEST_F(NetWorkCheckTest, HostsFileMentionsOutsideCommentsFailTheCheck)
{
    const QStringList services = {"api.zorva.example", "cdn.zorva.example"};
    struct Case
    {
        const char *name;
        QByteArray content;
        bool passes;
        QString matched;
    };
    const Case cases[] = {
        {"only in a comment", "# 1.2.3.4 api.zorva.example\n127.0.0.1 localhost\n", true, ""},
        {"comment after blanks", "   \t# 1.2.3.4 cdn.zorva.example\n", true, ""},
        {"redirected", "127.0.0.1 localhost\n1.2.3.4 cdn.zorva.example\n", false,
         "cdn.zorva.example"},
        {"part of a longer name", "1.2.3.4 my-api.zorva.example.evil\n", false,
         "api.zorva.example"},
        {"other case", "1.2.3.4 API.Zorva.Example\n", false, "api.zorva.example"},
        {"first host in list order", "1.2.3.4 cdn.zorva.example api.zorva.example\n", false,
         "api.zorva.example"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString matched;
        EXPECT_EQ(netcheck::checkHostsFile(services, matched, writeFile("hosts", c.content)),
                  c.passes);
        EXPECT_EQ(matched, c.matched);
    }

    QString untouched = "before";
    EXPECT_FALSE(netcheck::checkHostsFile(services, untouched, path("missing")));
    EXPECT_EQ(untouched, "before");
}

TEST_F(NetWorkCheckTest, GatewaysAndNameServersFromTheirFiles)
{
    const QString routes = writeFile(
        "route",
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
        "wlan0\t00000000\t FE00000A\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
        "eth1\t00000000\t0101A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n"
        "tun0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0\n");
    EXPECT_EQ(netcheck::defaultGateways(routes), QStringList({"192.168.1.1", "10.0.0.254"}));

    const QString resolver = writeFile("resolv.conf", "# generated\n"
                                                      "search example.org\n"
                                                      "nameserver 10.255.255.53\n"
                                                      "nameserver fd00::53\n"
                                                      "nameserver\t 1.1.1.1 \n"
                                                      "nameserver 0.0.0.0\n"
                                                      "nameserver 10.255.255.53\n");
    EXPECT_EQ(netcheck::dnsServers(resolver), QStringList({"10.255.255.53", "1.1.1.1"}));

    EXPECT_TRUE(netcheck::defaultGateways(path("missing")).isEmpty());
    EXPECT_TRUE(netcheck::dnsServers(path("missing")).isEmpty());
    const QStringList adapters = netcheck::adapterAddresses();
    EXPECT_FALSE(adapters.contains("127.0.0.1"));
    EXPECT_FALSE(adapters.contains("0.0.0.0"));
}

TEST_F(NetWorkCheckTest, TheModelReadsTheFilesItIsGiven)
{
    NetWorkCheckModel model;
    model.setHostsFile(writeFile("hosts", "1.2.3.4 api.zorva.example\n"));
    model.setRouteTable(writeFile(
        "route",
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"));
    model.setResolverConfig(writeFile("resolv.conf", "nameserver 10.255.255.53\n"));
    QString matched;
    EXPECT_FALSE(model.checkHostsFile({"api.zorva.example"}, matched));
    EXPECT_EQ(matched, "api.zorva.example");
    const NetworkSettings settings = model.getNetworkSettings();
    EXPECT_EQ(settings.gateways, QStringList{"192.168.1.1"});
    EXPECT_EQ(settings.dnsServers, QStringList{"10.255.255.53"});
}

TEST(NetWorkCheckModel, AHostThatLooksLikeAnOptionStaysAHost)
{
    NetWorkCheckModel model;
    // Read as an option, "-V" would print ping's version and succeed.
    EXPECT_FALSE(model.runProcess("-V"));
}

TEST(NetWorkCheckModel, PingAnswersAndAPortCanBeHad)
{
    NetWorkCheckModel model;
    EXPECT_TRUE(model.runProcess("127.0.0.1"));
    EXPECT_FALSE(model.runProcess("255.255.255.255"));
    EXPECT_TRUE(model.canAllocatePort());
}
