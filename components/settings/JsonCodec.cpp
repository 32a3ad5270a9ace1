#include "JsonCodec.h"

#include "SecretBox.h"

#include <spdlog/spdlog.h>

namespace settings {
namespace {

void logError(const spdlog::source_loc &origin, const std::string &message)
{
    spdlog::default_logger_raw()->log(origin, spdlog::level::err, message);
}

} // namespace

std::string storedJsonText(const nlohmann::json &json)
{
    return json.dump(0, ' ', true);
}

void logCodecError(const spdlog::source_loc &origin, const std::exception &error)
{
    logError(origin, error.what());
}

std::optional<QByteArray> encodeToken(const UserInfo &user, const spdlog::source_loc &origin)
{
    std::string text;
    try {
        text = storedJsonText(nlohmann::json(user));
    } catch (const std::exception &e) {
        logCodecError(origin, e);
        return std::nullopt;
    }
    const QByteArray sealed
        = platform::SecretBox::forCurrentUser().protect(QByteArray::fromStdString(text));
    if (sealed.isEmpty()) {
        logError(origin, "the sign-in record could not be sealed");
        return std::nullopt;
    }
    return sealed.toBase64();
}

UserInfo decodeToken(const QByteArray &stored, const spdlog::source_loc &origin)
{
    UserInfo user;
    const QByteArray blob = QByteArray::fromBase64(stored);
    if (blob.isEmpty())
        return user;
    QByteArray text = platform::SecretBox::forCurrentUser().unprotect(blob);
    if (text.isEmpty())
        text = blob; // the plain JSON of earlier versions
    try {
        from_json(nlohmann::json::parse(text.toStdString()), user);
    } catch (const nlohmann::json::parse_error &e) {
        // The parser's message quotes the text last read, which may be token text.
        logError(origin,
                 "json parse_error." + std::to_string(e.id) + " at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::exception &e) {
        logError(origin, "json exception " + std::to_string(e.id));
    }
    return user;
}

} // namespace settings
