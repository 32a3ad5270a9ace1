#include "ParamVerifier.h"

#include "SecKey.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

namespace fetchrelay::download {
namespace {

std::string schemeText(int scheme)
{
    return scheme == 1 || scheme == 2 ? std::to_string(scheme) : "0";
}

std::string configValue(const std::map<std::string, std::string> &config, const std::string &key)
{
    const auto it = config.find(key);
    return it == config.end() ? std::string() : it->second;
}

} // namespace

ParamVerifier::ParamVerifier(std::string secKeyPath, std::vector<std::string> args,
                             std::string masterKeyHex, LogEventFunction logEvent)
    : m_secKeyPath(std::move(secKeyPath))
    , m_args(std::move(args))
    , m_masterKeyHex(std::move(masterKeyHex))
    , m_logEvent(std::move(logEvent))
{}

std::pair<std::string, Error> ParamVerifier::doParamVerify()
{
    m_logEvent("fetchrelay_seckey_decrypt_start", nlohmann::json::object(), false);
    if (m_secKeyPath.empty()) {
        m_logEvent(
            "fetchrelay_seckey_decrypt_fail",
            {{"input", "0"}, {"output", "secKeyPath empty: launcher did not provide --secKeyPath"}},
            false);
        return {"decrypt", Error("secKeyPath empty")};
    }
    const seckey::LoadResult key = seckey::Load(m_secKeyPath, m_masterKeyHex);
    if (key.err) {
        m_logEvent("fetchrelay_seckey_decrypt_fail",
                   {{"input", schemeText(key.scheme)}, {"output", key.err.text()}}, false);
        return {"decrypt", Error::wrap("load key file failed: " + key.err.text(), key.err)};
    }
    m_logEvent("fetchrelay_seckey_decrypt_success", {{"input", schemeText(key.scheme)}}, false);
    const std::string pkfp = seckey::fingerprint(key.publicKey);
    FR_LOG.info("[param-verify] decrypt ok, scheme:", key.scheme, "pkfp:", pkfp,
                "argc:", m_args.size());
    if (const Error err = seckey::Verify(key.publicKey, m_args)) {
        return {"verify", Error::wrap(fmt::format("{} (scheme={} pkfp={} argc={})", err, key.scheme,
                                                  pkfp, m_args.size()),
                                      err)};
    }
    return {"", Error()};
}

void ParamVerifier::checkParamVerify(const std::map<std::string, std::string> &downloadConfig)
{
    std::lock_guard<std::mutex> lock(m_paramVerifyMu);
    if (m_paramVerifyDone)
        return;
    if (configValue(downloadConfig, "param_verify") != "1") {
        m_paramVerifyDone = true;
        FR_LOG.info("[param-verify] param_verify off, skip");
        return;
    }
    const bool enforce = configValue(downloadConfig, "param_verify_reject") == "1";
    const std::string mode = enforce ? "enforce" : "observe";
    m_logEvent("fetchrelay_paramverify_state", {{"output", mode}}, false);
    FR_LOG.info("[param-verify] enabled, state:", mode);

    const auto [stage, err] = doParamVerify();
    if (!err) {
        m_paramVerifyDone = true;
        m_logEvent("fetchrelay_paramverify_success", nlohmann::json::object(), false);
        FR_LOG.info("[param-verify] verify success");
        return;
    }
    m_logEvent("fetchrelay_paramverify_fail", {{"input", stage}, {"output", err.text()}}, false);
    FR_LOG.error("[param-verify] verify failed, stage:", stage, err);
    if (enforce)
        base::ErrorCollector.Panic(err, fmt::format("param verify failed at {}: {}", stage, err),
                                   209);
    m_paramVerifyDone = true;
    FR_LOG.info("[param-verify] observe mode, pass through despite failure");
}

} // namespace fetchrelay::download
