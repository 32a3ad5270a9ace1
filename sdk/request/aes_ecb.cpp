#include "aes_ecb.h"

#include "aes_block.h"
#include "encoding.h"

std::string AesEcbEncrypt(const std::string &key, const std::string &text)
{
    constexpr std::size_t kBlock = 16;
    qbase::AesKey schedule;
    if (qbase::AesSetEncryptKey(reinterpret_cast<const unsigned char *>(key.data()),
                                int(key.size() * 8), &schedule)
        != 0)
        return std::string();
    std::string padded = text;
    const std::size_t pad = kBlock - text.size() % kBlock;
    padded.append(pad, char(pad));
    std::string cipher(padded.size(), '\0');
    for (std::size_t at = 0; at < padded.size(); at += kBlock) {
        qbase::AesEncryptBlock(reinterpret_cast<const unsigned char *>(padded.data() + at),
                               reinterpret_cast<unsigned char *>(&cipher[at]), &schedule);
    }
    return cipher;
}

std::string EncryptParamsBlock(const std::string &device_key_hex, const std::string &json_text)
{
    return qbase::BinaryToHexString(
        AesEcbEncrypt(qbase::HexStringToBinary(device_key_hex), json_text));
}
