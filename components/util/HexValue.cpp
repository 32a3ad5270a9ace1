#include "HexValue.h"

#include "AppIdentity.h"

#include <QSettings>

#include <spdlog/spdlog.h>

#include <zlib.h>

namespace Util {
namespace {

constexpr int kKeyLength = 27;
constexpr size_t kMaxPlainBytes = 16 * 1024 * 1024;
const char kDefaultKey[] = "BXPZSDxweOcY2qNcwdie4XVQs7pUZFM2Yq1k";

} // namespace

QByteArray hexValueKey()
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, platform::kOrganizationName,
                          platform::kApplicationName);
    const QVariant setting = store.value(QStringLiteral("secret/hexValueKey"));
    if (setting.isValid()) {
        const QByteArray key = QByteArray::fromBase64(setting.toByteArray(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (key.size() == kKeyLength)
            return key;
        SPDLOG_WARN("secret/hexValueKey is not Base64 of {} bytes, using the default", kKeyLength);
    }
    return shippedHexValueKey();
}

QByteArray shippedHexValueKey()
{
    return QByteArray::fromBase64(kDefaultKey);
}

std::string encodeHexValue(const std::string &plain, const QByteArray &key)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string stream(size, '\0');
    compress(reinterpret_cast<Bytef *>(stream.data()), &size,
             reinterpret_cast<const Bytef *>(plain.data()), static_cast<uLong>(plain.size()));
    stream.resize(size);
    const std::string mixed = xorBytes(stream, key.toStdString());
    return "HEX_" + QByteArray::fromStdString(mixed).toBase64().toStdString();
}

std::string xorBytes(const std::string &data, const std::string &key)
{
    if (key.empty())
        return data;
    std::string result(data);
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(result[i] ^ key[i % key.size()]);
    return result;
}

std::string zlibInflate(const std::string &data)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string plain;
    for (;;) {
        char buffer[8192];
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        plain.append(buffer, sizeof buffer - stream.avail_out);
        if (plain.size() > kMaxPlainBytes)
            break;
        if (result == Z_STREAM_END) {
            const bool trailing = stream.avail_in > 0;
            inflateEnd(&stream);
            return trailing ? std::string() : plain;
        }
    }
    inflateEnd(&stream);
    return {};
}

std::string decodeHexBody(const std::string &body)
{
    const std::string text = body.substr(0, body.find('\0'));
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
    return zlibInflate(xorBytes(bytes.toStdString(), hexValueKey().toStdString()));
}

std::string decodeHexValue(const std::string &value)
{
    if (value.size() >= 5 && value.compare(0, 4, "HEX_") == 0)
        return decodeHexBody(value.substr(4));
    return value;
}

} // namespace Util
