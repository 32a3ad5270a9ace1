/*
 * Checks how a signed command line is verified and what the download configuration makes of the
 * result. signedArgs writes a key file and signs three arguments with it, and verifier builds a
 * ParamVerifier whose event callback appends to `events`. The tests then change the arguments, the
 * key file or the configuration, and compare events, log lines and the thrown code. Building a
 * verifier decides nothing yet; that happens in checkParamVerify.
 */
#include "ParamVerifier.h"
#include "security/SecKey.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "base/ErrorCollector.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace fetchrelay;
using namespace fetchrelay::download;

namespace {

using Config = std::map<std::string, std::string>;

class ParamVerifierTest : public SandboxTest
{
protected:
    // A signed command line with a key file, as the client writes it.
    std::vector<std::string> signedArgs(std::string *keyPath)
    {
        const KeyFileResult key = SecKey().createKeyFile(path("game"), SecKey::Scheme::XChaCha);
        EXPECT_TRUE(key.ok);
        *keyPath = key.path.toStdString();
        QStringList args{"--gameid:12", "--contentid:12", key.pathArgument};
        // The signature is made over the three arguments before its token is added behind them,
        // which gives the four arguments that the failure message counts as argc=4.
        args << SecKey::signTokens(key.secretKey, args);
        std::vector<std::string> list;
        for (const QString &a : args)
            list.push_back(a.toStdString());
        return list;
    }

    // An event is kept as its name, followed by its data as JSON when there is some.
    // nlohmann::json writes object keys in sorted order, so the text can be compared whole. The
    // callback captures the fixture, which outlives the verifiers made in a test.
    ParamVerifier verifier(std::string keyPath, std::vector<std::string> args)
    {
        return ParamVerifier(std::move(keyPath), std::move(args), masterKey,
                             [this](const std::string &name, const nlohmann::json &data, bool) {
                                 events.push_back(data.empty() ? name : name + " " + data.dump());
                             });
    }

    const std::string masterKey = SecKey::settingsMasterKey().toHex().toStdString();
    std::vector<std::string> events;
    LogCapture log;
};

TEST_F(ParamVerifierTest, PolicyByDownloadConfiguration)
{
    std::string keyPath;
    const std::vector<std::string> args = signedArgs(&keyPath);
    std::vector<std::string> tampered = args;
    // Added after signing, so the signature no longer fits the arguments although the signed ones
    // are all still there.
    tampered.insert(tampered.begin(), "--rateLimit:0");

    const struct
    {
        const char *name;
        std::string keyPath;
        std::vector<std::string> args;
        Config config;
        std::vector<std::string> events;
        const char *line;
    } cases[] = {
        {"off", keyPath, args, {}, {}, "[param-verify] param_verify off, skip"},
        {"off-by-value",
         keyPath,
         args,
         {{"param_verify", "true"}},
         {},
         "[param-verify] param_verify off, skip"},
        {"observe-without-key-path",
         "",
         args,
         {{"param_verify", "1"}},
         {R"(fetchrelay_paramverify_state {"output":"observe"})", "fetchrelay_seckey_decrypt_start",
          R"(fetchrelay_seckey_decrypt_fail {"input":"0","output":"secKeyPath empty: launcher did not provide --secKeyPath"})",
          R"(fetchrelay_paramverify_fail {"input":"decrypt","output":"secKeyPath empty"})"},
         "[param-verify] observe mode, pass through despite failure"},
        {"observe-tampered",
         keyPath,
         tampered,
         {{"param_verify", "1"}, {"param_verify_reject", "0"}},
         {R"(fetchrelay_paramverify_state {"output":"observe"})", "fetchrelay_seckey_decrypt_start",
          R"(fetchrelay_seckey_decrypt_success {"input":"2"})"},
         "[param-verify] verify failed, stage: verify signature verify failed (scheme=2 pkfp="},
        {"enforce-valid",
         keyPath,
         args,
         {{"param_verify", "1"}, {"param_verify_reject", "1"}},
         {R"(fetchrelay_paramverify_state {"output":"enforce"})", "fetchrelay_seckey_decrypt_start",
          R"(fetchrelay_seckey_decrypt_success {"input":"2"})", "fetchrelay_paramverify_success"},
         "[param-verify] verify success"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ParamVerifier policy = verifier(c.keyPath, c.args);
        // The value "1" turns the check on, and "true" counts as off. With param_verify_reject at
        // "0" or absent, a failure is reported and the call returns; with "1" it throws.
        policy.checkParamVerify(c.config);
        // The listed events are compared as a prefix. More may follow, such as a failure event
        // whose text holds values that differ between keys.
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            ASSERT_LT(i, events.size());
            EXPECT_EQ(events[i], c.events[i]);
        }
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        const std::size_t before = events.size();
        // This configuration would make the tampered case throw if the check ran again. No new
        // event and no exception show that the first decision stands.
        policy.checkParamVerify({{"param_verify", "1"}, {"param_verify_reject", "1"}});
        EXPECT_EQ(events.size(), before) << "decided once, never checked again";
    }
}

TEST_F(ParamVerifierTest, EnforceModeFailsEveryRunWithCode209)
{
    std::string keyPath;
    std::vector<std::string> args = signedArgs(&keyPath);
    // Swapping two arguments keeps their set the same and still breaks the signature, so the order
    // is covered by it.
    std::swap(args[0], args[1]);
    ParamVerifier policy = verifier(keyPath, args);
    const Config enforce{{"param_verify", "1"}, {"param_verify_reject", "1"}};
    // A rejected check is not kept as a decision: the second run loads the key and fails again,
    // which gives the two decrypt_start events counted below.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        try {
            policy.checkParamVerify(enforce);
            FAIL() << "the run went on";
        } catch (const base::Exception &e) {
            EXPECT_EQ(e.Code, 209);
            // The prefix ends before the fingerprint, which depends on the key made for this test.
            EXPECT_EQ(
                e.Msg.rfind(
                    "param verify failed at verify: signature verify failed (scheme=2 pkfp=", 0),
                0u)
                << e.Msg;
            EXPECT_NE(e.Msg.find("argc=4)"), std::string::npos) << e.Msg;
        }
    }
    EXPECT_EQ(
        std::count(events.begin(), events.end(), std::string("fetchrelay_seckey_decrypt_start")),
        2);
}

TEST_F(ParamVerifierTest, DecryptStageReportsTheLoadError)
{
    // Four letters and one byte make the 5 bytes named in the error.
    writeFile("keys/short.bin", "FMSK\x01");
    ParamVerifier policy = verifier(path("keys/short.bin").toStdString(), {"--sig:AAAA"});
    // Calls the check without the policy around it, so the failure comes back as a stage and an
    // error instead of an exception. The error text adds a prefix that the event leaves out.
    const auto [stage, err] = policy.doParamVerify();
    EXPECT_EQ(stage, "decrypt");
    EXPECT_EQ(err.text(), "load key file failed: key file too short: 5 bytes");
    EXPECT_EQ(
        events.back(),
        R"(fetchrelay_seckey_decrypt_fail {"input":"0","output":"key file too short: 5 bytes"})");
}

} // namespace
