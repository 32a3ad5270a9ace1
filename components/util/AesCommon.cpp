/*
 * Supplies the key text, initialisation vector and error handling that AES code shares, with the
 * filler and vector read from the service settings at each call.
 */
#include "AesCommon.h"

#include "ServiceSettings.h"
#include "utils.h"

#include <openssl/err.h>

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace aes {

// For game 37 without the version, the key is "37" followed by the filler's first 30 bytes.
std::string keyFor(int32_t gameId, bool withVersion)
{
    std::string text = withVersion ? Util::clientVersion().toStdString() + "_" : std::string();
    text += std::to_string(gameId);
    text += ServiceSettings::text(QStringLiteral("service/aes/keyFiller")).toStdString();
    return text.substr(0, 32);
}

std::string iv()
{
    return ServiceSettings::text(QStringLiteral("service/aes/iv")).toStdString();
}

void fail(const char *text)
{
    SPDLOG_ERROR("{}", text);
    throw std::runtime_error(text);
}

// Empties the calling thread's OpenSSL error queue, oldest first, so that old errors are not taken
// for those of a later call. The buffer is reused, so the callback must copy text it keeps.
void drainErrors(const std::function<void(const char *)> &report)
{
    char buffer[256];
    while (const unsigned long error = ERR_get_error()) {
        ERR_error_string_n(error, buffer, sizeof buffer);
        report(buffer);
    }
}

} // namespace aes
