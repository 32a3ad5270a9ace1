/*
 * Tests how the client's command line becomes a CmdOption, and the format rule for version texts.
 * The cases start from one complete argument list and vary it with small helpers that drop options
 * by prefix or append new ones. Parsing doesn't stop at a bad option: it adds a text to the
 * caller's error vector and goes on, so a case checks both the errors, in order, and the resulting
 * fields.
 */
#include "CmdOption.h"
#include "base/log/Log.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fetchrelay;
using namespace fetchrelay::cmd;

namespace {

// A complete command line as the client writes it (Base64 of "/games/游戏" for the path).
std::vector<std::string> completeArgs()
{
    // The order matters to the tests: an error for a missing option prints the whole list as it
    // stands. Options with nothing after the colon are present but empty, which is not an error.
    return {"fetchrelay",       "--gameid:12",      "--contentid:120",
            "--subport:5001",   "--pubport:5002",   "--path:L2dhbWVzL+a4uOaIjw==",
            "--env:qa",         "--oversea:1",      "--targetVersion:1.2.0",
            "--originVersion:", "--targetDLC:",     "--originDLC:",
            "--scene:1",        "--rateLimit:1024", "--deviceId:dev-1",
            "--isSSD:1",        "--isRepairMode:0", "--repairListPath:"};
}

// The extras go to the end, and the last option of a name wins, so they override the values of the
// complete list.
std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> extra)
{
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Drops each argument that starts with the prefix, so "--env" removes "--env:qa". The list is
// taken by value, which leaves the caller's copy alone and lets calls be nested.
std::vector<std::string> without(std::vector<std::string> args, const std::string &prefix)
{
    args.erase(std::remove_if(args.begin(), args.end(),
                              [&](const std::string &a) { return a.rfind(prefix, 0) == 0; }),
               args.end());
    return args;
}

// Packs three bytes into 24 bits and writes them as four 6-bit characters, with '=' where the
// input ran out. For "a" (0x61) v is 0x610000, which gives 24, 16 and two pads: "YQ==".
std::string base64(const std::string &text)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        // The cast to uint8_t keeps bytes above 0x7F, as in UTF-8 names, from being sign-extended
        // into the upper bits.
        unsigned v = unsigned(uint8_t(text[i])) << 16;
        if (i + 1 < text.size())
            v |= unsigned(uint8_t(text[i + 1])) << 8;
        if (i + 2 < text.size())
            v |= unsigned(uint8_t(text[i + 2]));
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < text.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < text.size() ? table[v & 63] : '=';
    }
    return out;
}

TEST(CmdOptionTest, CompleteCommandLineFillsEveryField)
{
    std::vector<std::string> errors;
    const CmdOption o = CmdLine(completeArgs(), errors).parseCmdOption();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(o.gameId, 12);
    EXPECT_EQ(o.contentId, 120);
    EXPECT_EQ(o.subPort, 5001);
    EXPECT_EQ(o.publishPort, 5002);
    EXPECT_EQ(o.path, "/games/游戏");
    EXPECT_EQ(o.env, "qa");
    EXPECT_EQ(o.oversea, 1);
    EXPECT_EQ(o.targetVersion, "1.2.0");
    EXPECT_EQ(o.originVersion, "");
    EXPECT_EQ(o.rateLimit, "1024");
    EXPECT_EQ(o.isSSD, 1);
    EXPECT_EQ(o.deviceId, "dev-1");
    EXPECT_TRUE(o.targetDLCs.empty());
}

TEST(CmdOptionTest, ParsingRules)
{
    // The second key is in capitals on purpose: keys are matched without regard to case.
    const std::string dlcJson
        = R"([{"app_content_id":301,"version_code":"1.0.1"},{"APP_CONTENT_ID":302}])";
    const struct
    {
        const char *name;
        std::vector<std::string> args;
        // Expected errors are beginnings of the real ones, in the order in which they are raised.
        std::vector<std::string> errors;
        std::function<void(const CmdOption &)> check;
    } cases[] = {
        {"prefix-match",
         with(without(completeArgs(), "--gameid"), {"--gameidx:5"}),
         {},
         [](const CmdOption &o) {
             // The name is matched as a prefix and the value starts after the colon, so
             // "--gameidx:5" counts as gameid 5.
             EXPECT_EQ(o.gameId, 5);
         }},
        {"last-wins",
         with(completeArgs(), {"--contentid:121"}),
         {},
         [](const CmdOption &o) {
             EXPECT_EQ(o.contentId, 121);
         }},
        {"env-without-colon",
         with(without(completeArgs(), "--env"), {"--env"}),
         {},
         [](const CmdOption &o) {
             // An option without a colon counts as present with an empty value, so no error is
             // raised.
             EXPECT_EQ(o.env, "");
         }},
        {"signature-ignored",
         with(completeArgs(), {"--sig:AAAA", "--scene:2"}),
         {},
         [](const CmdOption &o) {
             EXPECT_EQ(o.gameId, 12);
         }},
        {"game-id-not-a-number",
         with(completeArgs(), {"--gameid:12a"}),
         {"[parse cmd args] get int value failed, gameid: 12a\n"},
         [](const CmdOption &o) {
             // A number with trailing text is refused as a whole: "12a" gives 0, not 12.
             EXPECT_EQ(o.gameId, 0);
         }},
        {"missing-required-in-order",
         without(without(without(completeArgs(), "--gameid"), "--path"), "--rateLimit"),
         {"[parse cmd args] get option value failed gameid: [fetchrelay --contentid:120 "
          "--subport:5001 --pubport:5002 --env:qa --oversea:1 --targetVersion:1.2.0 "
          "--originVersion: --targetDLC: --originDLC: --scene:1 --deviceId:dev-1 --isSSD:1 "
          "--isRepairMode:0 --repairListPath:]\n",
          "[parse cmd args] get int value failed, gameid: \n",
          "[parse cmd args] get option value failed path: [fetchrelay --contentid:120 "
          "--subport:5001 --pubport:5002 --env:qa --oversea:1 --targetVersion:1.2.0 "
          "--originVersion: --targetDLC: --originDLC: --scene:1 --deviceId:dev-1 --isSSD:1 "
          "--isRepairMode:0 --repairListPath:]\n",
          "[parse cmd args] get option value failed rateLimit: [fetchrelay --contentid:120 "
          "--subport:5001 --pubport:5002 --env:qa --oversea:1 --targetVersion:1.2.0 "
          "--originVersion: --targetDLC: --originDLC: --scene:1 --deviceId:dev-1 --isSSD:1 "
          "--isRepairMode:0 --repairListPath:]\n"},
         [](const CmdOption &o) {
             // Three missing options give four errors, because the empty gameid then also fails as
             // a number. The rate limit stays a text and gives just one.
             EXPECT_EQ(o.path, "");
         }},
        {"bad-base64-path",
         with(completeArgs(), {"--path:L2dhbW!z"}),
         {"[parse cmd args] base64 decode path failed: illegal base64 data at input byte 6, "
          "path: L2dhbW!z"},
         [](const CmdOption &o) {
             // Decoding works in groups of four: "L2dh" gives "/ga", and the next group fails at
             // the '!' at index 6.
             EXPECT_EQ(o.path, "/ga") << "keeps what could be decoded";
         }},
        {"dlc-list",
         with(completeArgs(), {"--targetDLC:" + base64(dlcJson)}),
         {},
         [](const CmdOption &o) {
             ASSERT_EQ(o.targetDLCs.size(), 2u);
             EXPECT_EQ(o.targetDLCs[0].AppContentId, 301);
             EXPECT_EQ(o.targetDLCs[0].VersionCode, "1.0.1");
             EXPECT_EQ(o.targetDLCs[1].AppContentId, 302);
         }},
        {"dlc-bad-base64",
         with(completeArgs(), {"--originDLC:W3t9XQ=!"}),
         {"[parse cmd args] base64 decode origin dlc failed: illegal base64 data at input byte 6, "
          "origin dlc: W3t9XQ=!",
          "[parse cmd args] json unmarshal origin dlc failed: "},
         [](const CmdOption &o) {
             // The '=' at index 6 lacks its partner, hence byte 6. The group before it, "W3t9",
             // decodes to "[{}", an array that isn't closed, so a JSON error follows the Base64
             // one.
             EXPECT_TRUE(o.originDLCs.empty());
         }},
        {"dlc-bad-json",
         with(completeArgs(), {"--targetDLC:" + base64("[{\"app_content_id\":")}),
         {"[parse cmd args] json unmarshal target dlc failed: "},
         [](const CmdOption &o) {
             EXPECT_TRUE(o.targetDLCs.empty());
         }},
        {"repair-without-list",
         with(without(completeArgs(), "--repairListPath"), {"--isRepairMode:1"}),
         {},
         [](const CmdOption &o) {
             // The appended 1 overrides the 0 of the complete list. The missing list path is no
             // entry in the error vector, even in repair mode.
             EXPECT_EQ(o.isRepairMode, 1);
             EXPECT_EQ(o.repairListPath, "");
         }},
        {"repair-list",
         with(completeArgs(),
              {"--isRepairMode:1", "--repairListPath:" + base64("/g/fr_repair.txt")}),
         {},
         [](const CmdOption &o) {
             EXPECT_EQ(o.repairListPath, "/g/fr_repair.txt");
         }},
        {"sec-key-path",
         with(completeArgs(), {"--secKeyPath:" + base64("/g/.dlstorage/seckeys/k.bin")}),
         {},
         [](const CmdOption &o) {
             // The complete list has no such option and still parses without errors, so this one
             // is optional.
             EXPECT_EQ(o.secKeyPath, "/g/.dlstorage/seckeys/k.bin");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A capture of its own for each case keeps the log lines of one case out of the next.
        LogCapture log;
        std::vector<std::string> errors;
        const CmdOption o = CmdLine(c.args, errors).parseCmdOption();
        // The sizes must agree before the loop below indexes c.errors. A mismatch ends the whole
        // test, so the cases after it don't run.
        ASSERT_EQ(errors.size(), c.errors.size()) << fetchrelay::log::goList(errors);
        // rfind(text, 0) == 0 means "starts with", which leaves the JSON parser's own wording
        // after the colon unchecked.
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
        c.check(o);
    }
}

TEST(CmdOptionTest, RepairModeLogsTheDecodedListPath)
{
    LogCapture log;
    std::vector<std::string> errors;
    CmdLine(with(without(completeArgs(), "--repairListPath"), {"--isRepairMode:1"}), errors)
        .parseCmdOption();
    EXPECT_TRUE(log.contains("is repair mode, parse repair list path"));
    EXPECT_TRUE(log.contains("base-log INFO repair list path: "));
    // The missing path does show up in the log, although the parser raises no error for it.
    EXPECT_TRUE(log.contains("get option value failed repairListPath:"));
}

TEST(CmdOptionTest, VersionFormatRule)
{
    const struct
    {
        const char *version;
        bool valid;
    } cases[]
        = {{"1.0.2.9.7", true}, {"1.0.2.9", true},  {"1.0.2", false},    {"1.0.2.9.7.1", false},
           {"1.0..9", false},   {"1.0.2.a", false}, {"1.0.2.9.", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        const Error err = checkVersionFormat(c.version);
        // An Error converts to true when it holds an error, so !err means that the version was
        // accepted.
        EXPECT_EQ(!err, c.valid);
        if (err) {
            EXPECT_EQ(err.text(), std::string("version=") + c.version);
        }
    }
}

} // namespace
