#include "RequestCipher.h"

#include "ServiceSettings.h"

#include <QByteArray>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace {

constexpr int kLineLength = 64;

std::optional<unsigned char> byteOffset()
{
    bool ok = false;
    const int offset
        = ServiceSettings::value(QStringLiteral("service/requestCipher/offset")).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<unsigned char>(offset & 0xff);
}

void shift(std::string &bytes, unsigned char offset)
{
    for (char &byte : bytes)
        byte = static_cast<char>(static_cast<unsigned char>(byte) + offset);
}

} // namespace

std::string RequestCipher::encrypt_encode(std::string text)
{
    if (text.empty())
        return text;
    const std::optional<unsigned char> offset = byteOffset();
    if (!offset) {
        SPDLOG_ERROR("[encrypt_encode] get string size error!");
        return text;
    }
    shift(text, *offset);
    const QByteArray base64
        = QByteArray::fromRawData(text.data(), static_cast<int>(text.size())).toBase64();
    std::string lines;
    lines.reserve(base64.size() + base64.size() / kLineLength * 2 + 2);
    for (int start = 0; start < base64.size(); start += kLineLength)
        lines.append(base64.constData() + start, std::min(kLineLength, base64.size() - start))
            .append("\r\n");
    return lines;
}

std::string RequestCipher::encrypt_decode(const std::string &text)
{
    QByteArray base64 = QByteArray::fromStdString(text);
    base64.replace('\r', QByteArray()).replace('\n', QByteArray());
    const auto decoded
        = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    const std::optional<unsigned char> offset = byteOffset();
    if (!offset || !decoded || decoded.decoded.isEmpty()) {
        SPDLOG_ERROR("[encrypt_decode] get string size error!");
        return text;
    }
    std::string plain = decoded.decoded.toStdString();
    shift(plain, static_cast<unsigned char>(-*offset));
    return plain.substr(0, plain.find('\0'));
}
