// The device hash behind the "vsk-mac" header.
#include "LauncherConfig.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

AdapterInfo adapter(QNetworkInterface::InterfaceType type, const char *mac,
                    QList<QHostAddress> addresses)
{
    return {type, QString::fromLatin1(mac), std::move(addresses)};
}

TEST(DeviceHash, TheFirstEthernetOrWifiAdapterWithAnIpv4AddressCounts)
{
    const QHostAddress ipv4(QStringLiteral("192.168.1.20"));
    const QHostAddress ipv6(QStringLiteral("fe80::1"));
    const QHostAddress unset(QStringLiteral("0.0.0.0"));
    const auto loopback = adapter(QNetworkInterface::Loopback, "00:00:00:00:00:00",
                                  {QHostAddress(QHostAddress::LocalHost)});
    const auto ethernetV6Only = adapter(QNetworkInterface::Ethernet, "aa:bb:cc:00:00:01", {ipv6});
    const auto ethernetUnset = adapter(QNetworkInterface::Ethernet, "aa:bb:cc:00:00:02", {unset});
    // The IPv4 address comes second on purpose: an IPv6 address in front of it must not disqualify
    // the adapter.
    const auto wifi = adapter(QNetworkInterface::Wifi, "aa:bb:cc:00:00:03", {ipv6, ipv4});
    const auto ethernet = adapter(QNetworkInterface::Ethernet, "AA:BB:CC:00:00:04", {ipv4});
    const auto virtualBridge = adapter(QNetworkInterface::Virtual, "AA:BB:CC:00:00:05", {ipv4});

    struct Case
    {
        const char *name;
        std::vector<AdapterInfo> adapters;
        // The address goes into the hash in upper case and without colons, so aa:bb:cc:00:00:03 is
        // hashed as AABBCC000003.
        std::string hashed; // the text whose MD5 is the result
    };
    const Case cases[] = {
        {"wifi after skipped ones",
         {loopback, ethernetV6Only, ethernetUnset, wifi, ethernet},
         "AABBCC000003"},
        {"ethernet first", {ethernet, wifi}, "AABBCC000004"},
        {"other types skipped", {virtualBridge, ethernet}, "AABBCC000004"},
        {"none qualifies", {loopback, ethernetV6Only, virtualBridge}, ""},
        {"no adapters", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(macAddressHash(c.adapters), md5Text(c.hashed));
    }
    // Pins the format to upper-case digits and gives the value that a machine without a qualifying
    // adapter ends up with.
    EXPECT_EQ(md5Text(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(DeviceHash, TheProcessHashIs32UpperCaseHexDigitsAndStays)
{
    const std::string hash = getMacAddressText();
    EXPECT_TRUE(std::regex_match(hash, std::regex("[0-9A-F]{32}"))) << hash;
    EXPECT_EQ(getMacAddressText(), hash);
}

} // namespace
