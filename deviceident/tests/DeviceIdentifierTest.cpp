#include "DeviceIdent.h"
#include "DeviceIdentifier.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using deviceident::DeviceIdentifier;
using deviceident::kDigestSize;
using platform::NetworkAdapter;

namespace {

class FakeAdapters : public platform::AdapterSource
{
public:
    std::vector<NetworkAdapter> list;
    std::vector<NetworkAdapter> adapters() const override { return list; }
};

NetworkAdapter adapter(const std::string &description, std::vector<unsigned char> address)
{
    NetworkAdapter result;
    result.description = description;
    result.address = std::move(address);
    return result;
}

// The expected digest, computed apart from the code under test.
std::string md5Upper(const std::string &text)
{
    unsigned char bytes[16];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), bytes, &size, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        hex += pair;
    }
    return hex;
}

std::string identifierOf(DeviceIdentifier &identifier)
{
    char digest[kDigestSize] = {};
    const std::unique_ptr<char, decltype(&std::free)> text(identifier.newIdentifier(digest),
                                                           &std::free);
    EXPECT_STREQ(text.get(), digest); // the digest buffer holds the identifier afterwards
    return text ? std::string(text.get()) : std::string("(null)");
}

const std::vector<unsigned char> kWired = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const std::vector<unsigned char> kSecond = {0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5};

} // namespace

TEST(DeviceIdentifier, PrimaryAdapterChoice)
{
    struct Case
    {
        const char *name;
        std::vector<NetworkAdapter> adapters;
        std::string digested; // the text whose MD5 is the identifier
    };
    const std::vector<Case> cases = {
        {"one wired adapter", {adapter("eth0 e1000e", kWired)}, "001A2B3C4D5E"},
        {"virtual in lower case", {adapter("my virtual nic", kSecond), adapter("eth0 e1000e", kWired)},
         "001A2B3C4D5E"},
        {"VIRTUAL in upper case", {adapter("VIRTUAL", kSecond), adapter("eth0 e1000e", kWired)},
         "001A2B3C4D5E"},
        {"vPn mixed case", {adapter("corp vPn tunnel", kSecond), adapter("eth0 e1000e", kWired)},
         "001A2B3C4D5E"},
        {"each other skip word",
         {adapter("ppp0", kSecond), adapter("tap-win32 x", kSecond), adapter("Tap-Windows", kSecond),
          adapter("bm win32", kSecond), adapter("BlueTooth PAN", kSecond),
          adapter("eth0 e1000e", kWired)},
         "001A2B3C4D5E"},
        {"zero and placeholder addresses",
         {adapter("eth0", {0, 0, 0, 0, 0, 0}), adapter("eth1", {0x00, 0x53, 0x45, 0, 0, 0}),
          adapter("eth2", kWired)},
         "001A2B3C4D5E"},
        {"first qualifying wins", {adapter("eth0", kSecond), adapter("eth1", kWired)},
         "A0B1C2D3E4F5"},
        {"only the first six bytes count",
         {adapter("ib0", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08})}, "010203040506"},
        {"only skipped adapters give the full-length list",
         {adapter("Virtual A", kWired), adapter("vpn B", {1, 2, 3, 4, 5, 6, 7, 8})},
         "001A2B3C4D5E\n0102030405060708"},
        {"a length-0 adapter adds nothing",
         {adapter("Virtual A", kWired), adapter("lo-like", {}), adapter("VPN B", kSecond)},
         "001A2B3C4D5E\nA0B1C2D3E4F5"},
        {"no adapters", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdapters adapters;
        adapters.list = c.adapters;
        DeviceIdentifier identifier(adapters);
        EXPECT_EQ(identifierOf(identifier), md5Upper(c.digested));
    }
}

TEST(DeviceIdentifier, PrimaryAddressIsKeptOnceFound)
{
    FakeAdapters adapters;
    adapters.list = {adapter("eth0", kWired)};
    DeviceIdentifier identifier(adapters);
    const std::string first = identifierOf(identifier);

    adapters.list = {adapter("eth1", kSecond)};
    EXPECT_EQ(identifierOf(identifier), first);
    adapters.list.clear();
    EXPECT_EQ(identifier.primaryAddress(), "001A2B3C4D5E");
}

TEST(DeviceIdentifier, NoQualifyingAdapterLooksAgainNextTime)
{
    FakeAdapters adapters;
    adapters.list = {adapter("Virtual", kSecond)};
    DeviceIdentifier identifier(adapters);
    EXPECT_EQ(identifierOf(identifier), md5Upper("A0B1C2D3E4F5"));
    EXPECT_EQ(identifier.primaryAddress(), "");

    adapters.list.push_back(adapter("eth0", kWired));
    EXPECT_EQ(identifierOf(identifier), md5Upper("001A2B3C4D5E"));
}

TEST(DeviceIdentifier, FallbackListStopsAtTheFirstEntryThatDoesNotFit)
{
    FakeAdapters adapters;
    // 6-byte entries take 12 digits and a separator: 78 of them fill 1013 characters.
    for (int i = 0; i < 78; ++i)
        adapters.list.push_back(adapter("Virtual", {0x02, 0, 0, 0, 0, static_cast<unsigned char>(i)}));
    adapters.list.push_back(adapter("Virtual", {1, 2, 3, 4, 5, 6, 7, 8})); // 17 more: 1030 > 1023
    adapters.list.push_back(adapter("Virtual", {0xEE, 0, 0, 0, 0, 0}));   // would fit, never reached

    char buffer[1024];
    std::memset(buffer, 'x', sizeof buffer);
    const auto written = deviceident::writeAllAddresses(adapters, buffer, sizeof buffer);
    EXPECT_TRUE(written.any);
    EXPECT_EQ(written.length, 78u * 13 - 1);
    EXPECT_EQ(buffer[written.length], '\0');
    EXPECT_EQ(std::string(buffer).substr(written.length - 12), "02000000004D");

    DeviceIdentifier identifier(adapters);
    EXPECT_EQ(identifierOf(identifier), md5Upper(std::string(buffer)));

    // An entry that fits exactly with its zero is written.
    FakeAdapters one;
    one.list = {adapter("Virtual", kWired)};
    char exact[13];
    std::memset(exact, 'x', sizeof exact);
    EXPECT_EQ(deviceident::writeAllAddresses(one, exact, sizeof exact).length, 12u);
    char tooSmall[12];
    std::memset(tooSmall, 'x', sizeof tooSmall);
    const auto none = deviceident::writeAllAddresses(one, tooSmall, sizeof tooSmall);
    EXPECT_FALSE(none.any);
    EXPECT_EQ(tooSmall[0], 'x'); // untouched
}

TEST(DeviceIdentExports, DigestAndConstants)
{
    EXPECT_STREQ(Vsk_MDString("abc"), "900150983CD24FB0D6963F7D28E17F72");
    const char *first = Vsk_MDString("");
    EXPECT_STREQ(first, "D41D8CD98F00B204E9800998ECF8427E");
    const char *second = Vsk_MDString("message digest");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "F96B697D7CB7938D525A2F31AAF161D0");
    EXPECT_STREQ(Vsk_MDString(nullptr), "D41D8CD98F00B204E9800998ECF8427E");

    EXPECT_STREQ(Udid(), "udid");
    EXPECT_STREQ(Udid(), "udid");
    for (const int value : {0, -1, INT_MIN, INT_MAX, 42}) {
        EXPECT_EQ(pdid(value), value);
        EXPECT_EQ(qdid(value), value);
    }
}

TEST(DeviceIdentExports, IdentifierOfThisMachineFillsTheDigestBuffer)
{
    char *identifier = vsk_get_udid();
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(std::strlen(identifier), 32u);
    EXPECT_EQ(std::strspn(identifier, "0123456789ABCDEF"), 32u);
    EXPECT_STREQ(Vsk_MDString("abc"), "900150983CD24FB0D6963F7D28E17F72");
    char *again = vsk_get_udid();
    EXPECT_STREQ(again, identifier);
    EXPECT_NE(again, identifier); // a new text each call
    std::free(again);
    std::free(identifier);
}

// The probe is a C program that loads the library by path, checks its exports and prints the
// identifier.
TEST(DeviceIdentExports, LoadedByAProgramInTwoProcesses)
{
    std::vector<std::string> identifiers;
    for (int run = 0; run < 2; ++run) {
        const std::string command
            = std::string("'") + DEVICEIDENT_PROBE + "' '" + DEVICEIDENT_LIBRARY + "' 2>&1";
        FILE *probe = ::popen(command.c_str(), "r");
        ASSERT_NE(probe, nullptr);
        std::string output;
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, probe))
            output += chunk;
        EXPECT_EQ(::pclose(probe), 0) << output;
        identifiers.push_back(output);
    }
    ASSERT_EQ(identifiers[0].size(), 33u) << identifiers[0];
    EXPECT_EQ(identifiers[0], identifiers[1]);
}
