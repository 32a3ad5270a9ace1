#include "StateStream.h"

#include <cerrno>
#include <unistd.h>

namespace fetchrelay::download {
namespace {

const std::string kMagic = "FRSTATE1";
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kReadBlock = 64 * 1024;

Error decodeError(const std::string &text)
{
    return Error("state stream: " + text, 0, &kStateDecodeError);
}

std::string lengthPrefix(std::size_t n)
{
    std::string prefix(kLengthBytes, '\0');
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        prefix[i] = char((n >> (8 * i)) & 0xff);
    return prefix;
}

std::uint32_t readLength(const std::string &bytes)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        n |= std::uint32_t(std::uint8_t(bytes[i])) << (8 * i);
    return n;
}

} // namespace

std::string encodeStateRecord(const nlohmann::json &record)
{
    const std::vector<std::uint8_t> cbor = nlohmann::json::to_cbor(record);
    std::string bytes = lengthPrefix(cbor.size());
    bytes.append(cbor.begin(), cbor.end());
    return bytes;
}

std::string encodeStateHeader(const StateStreamHeader &header)
{
    return kMagic + encodeStateRecord({{"type", header.typeName}, {"typeHash", header.typeHash}});
}

Error StateStreamWriter::writeHeader(const StateStreamHeader &header)
{
    return m_file.write(encodeStateHeader(header));
}

Error StateStreamWriter::append(const nlohmann::json &record)
{
    return m_file.write(encodeStateRecord(record));
}

Result<bool> StateStreamReader::readExact(std::size_t n, std::string &out)
{
    out.clear();
    while (out.size() < n) {
        if (m_pos == m_buffer.size()) {
            if (m_eof)
                break;
            m_buffer.resize(kReadBlock);
            m_pos = 0;
            ssize_t got;
            do {
                got = ::read(m_file.fd(), m_buffer.data(), m_buffer.size());
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                m_buffer.clear();
                return Error::fromErrno("read", m_file.path(), errno);
            }
            m_buffer.resize(std::size_t(got));
            if (got == 0) {
                m_eof = true;
                break;
            }
        }
        const std::size_t take = std::min(n - out.size(), m_buffer.size() - m_pos);
        out.append(m_buffer, m_pos, take);
        m_pos += take;
    }
    if (out.empty() && n > 0)
        return false;
    if (out.size() < n)
        return decodeError("cut short: " + std::to_string(out.size()) + " of " + std::to_string(n)
                           + " bytes");
    return true;
}

Result<std::optional<nlohmann::json>> StateStreamReader::next()
{
    std::string bytes;
    Result<bool> got = readExact(kLengthBytes, bytes);
    if (!got.ok())
        return got.error();
    if (!got.value())
        return std::optional<nlohmann::json>();
    const std::uint32_t length = readLength(bytes);
    got = readExact(length, bytes);
    if (!got.ok())
        return got.error();
    if (!got.value() && length > 0)
        return decodeError("cut short: 0 of " + std::to_string(length) + " bytes");
    try {
        return std::optional<nlohmann::json>(nlohmann::json::from_cbor(bytes));
    } catch (const nlohmann::json::exception &e) {
        return decodeError(e.what());
    }
}

Result<std::optional<StateStreamHeader>> StateStreamReader::readHeader()
{
    std::string magic;
    Result<bool> got = readExact(kMagic.size(), magic);
    if (!got.ok())
        return got.error();
    if (!got.value())
        return std::optional<StateStreamHeader>();
    if (magic != kMagic)
        return decodeError("not a state file");
    Result<std::optional<nlohmann::json>> record = next();
    if (!record.ok())
        return record.error();
    if (!record.value())
        return decodeError("cut short: no header record");
    const nlohmann::json &data = *record.value();
    const auto type = data.find("type");
    const auto hash = data.find("typeHash");
    if (type == data.end() || !type->is_string() || hash == data.end() || !hash->is_string())
        return decodeError("header without type");
    return std::optional<StateStreamHeader>(
        StateStreamHeader{type->get<std::string>(), hash->get<std::string>()});
}

Result<std::optional<StateStreamHeader>> StateStreamReader::readHeader(const std::string &typeName)
{
    Result<std::optional<StateStreamHeader>> header = readHeader();
    if (header.ok() && header.value() && header.value()->typeName != typeName)
        return decodeError("holds " + header.value()->typeName + " records, not " + typeName);
    return header;
}

void stateStreamDetail::refuse(const nlohmann::json &value, const char *expected)
{
    throw nlohmann::json::type_error::create(
        302,
        std::string("expected ") + expected + ", found "
            + (value.is_primitive() ? value.dump() : std::string(value.type_name())),
        &value);
}

} // namespace fetchrelay::download
