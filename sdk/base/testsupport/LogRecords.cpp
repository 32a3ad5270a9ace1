#include "LogRecords.h"

#include "encoding.h"
#include "symmetric_encrypt.h"

#include <fstream>
#include <iterator>
#include <sstream>

const std::string kTestLogKey = "0123456789abcdefghijklmnopqrstuv";

std::vector<std::string> decipherLogRecords(const std::string &records, const std::string &key)
{
    std::vector<std::string> lines;
    std::istringstream stream(records);
    std::string record;
    while (std::getline(stream, record)) {
        std::string cipher, line;
        const auto aes = qbase::CreateSymmetricEncrypt(6);
        aes->SetKey(key);
        const bool ok = qbase::Base64Decode(record, cipher) && aes->Decrypt(cipher, line);
        lines.push_back(ok ? line : "<undecipherable record>");
    }
    return lines;
}

std::vector<std::string> readLogFile(const std::string &path, const std::string &key)
{
    std::ifstream file(path, std::ios::binary);
    return decipherLogRecords(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), key);
}
