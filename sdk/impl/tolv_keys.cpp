#include "tolv_keys.h"

#include <cstring>
#include <string>

namespace {

using ConfigValue = std::string (*)(const GameConfig &config);

struct ConfigKey
{
    const char *key;
    ConfigValue value;
};

constexpr ConfigKey kConfigKeys[] = {
    {"tolv_getspec_pay_crossplatform_qrcode",
     [](const GameConfig &c) {
         return std::string(c.only_qrcode_pay ? "1" : "0");
     }},
    {"tolv_getspec_ios_checkstand",
     [](const GameConfig &c) {
         return std::to_string(c.ios_checkstand);
     }},
    {"tolv_getspec_harmony_checkstand",
     [](const GameConfig &c) {
         return std::to_string(c.hm_checkstand);
     }},
    {"tolv_getspec_channel_pay_method",
     [](const GameConfig &c) {
         return std::to_string(c.channel_pay_method);
     }},
};

constexpr char kPasteKey[] = "tolv_getspec_user_did_paste";

bool ValueOf(const std::string &key, const TolvKeySources &sources, std::string &value)
{
    if (key == kPasteKey) {
        value = std::to_string(sources.paste_count);
        return true;
    }
    for (const ConfigKey &row : kConfigKeys) {
        if (key != row.key)
            continue;
        GameConfig config;
        if (!sources.cached_config || !sources.cached_config(config))
            return false;
        value = row.value(config);
        return true;
    }
    value.clear();
    return true;
}

} // namespace

bool CopyTolvKey(const char *key, char *buffer, unsigned size, const TolvKeySources &sources)
{
    if (!key || !buffer || size == 0)
        return false;
    std::string value;
    if (!ValueOf(key, sources, value) || value.size() >= size)
        return false;
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return true;
}
