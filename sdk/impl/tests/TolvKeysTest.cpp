// The Tolv keys alone: the paste count, the four configuration values, an unknown key,
// and what a buffer that is missing or too small leaves behind.
#include "tolv_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// The four values differ from one another, so a key that reads the wrong field shows. 41 and -2
// take two characters and test the room for the NUL.
GameConfig SampleConfig()
{
    GameConfig config;
    config.only_qrcode_pay = true;
    config.ios_checkstand = 3;
    config.hm_checkstand = 41;
    config.channel_pay_method = -2;
    return config;
}

// A copy succeeds when the size holds the text and its NUL: the count 12 needs three bytes, so
// size 2 fails and size 3 gives "12".
TEST(TolvKeysTest, AnswersByKeyIntoABufferWithRoomForTheNul)
{
    const GameConfig sample = SampleConfig();
    const GameConfig defaults;
    const GameConfig *const cached = &sample;
    // No configuration is not the same as a default one: the QR-code key fails with none but
    // answers "0" with defaults.
    const GameConfig *const none = nullptr;
    struct Case
    {
        const char *name;
        const char *key;
        bool null_buffer;
        unsigned size;
        int paste_count;
        const GameConfig *config;           // null: none cached
        std::optional<std::string> written; // nothing: false and the buffer untouched
    };
    // An unknown or empty key succeeds with an empty text, while a null key, a null buffer or size
    // 0 fails. The paste key does not depend on the configuration.
    const Case cases[] = {
        {"paste key without room beyond the NUL", "tolv_getspec_user_did_paste", false, 1, 0,
         cached, std::nullopt},
        {"paste key, no paste yet", "tolv_getspec_user_did_paste", false, 2, 0, cached, "0"},
        {"paste count of two digits in two bytes", "tolv_getspec_user_did_paste", false, 2, 12,
         cached, std::nullopt},
        {"paste count of two digits in three bytes", "tolv_getspec_user_did_paste", false, 3, 12,
         cached, "12"},
        {"paste key needs no configuration", "tolv_getspec_user_did_paste", false, 8, 4, none, "4"},
        {"unknown key", "tolv_getspec_nothing", false, 1, 0, cached, ""},
        {"keys are case-sensitive", "TOLV_GETSPEC_USER_DID_PASTE", false, 8, 4, cached, ""},
        {"empty key", "", false, 1, 0, cached, ""},
        {"null key", nullptr, false, 8, 0, cached, std::nullopt},
        {"null buffer", "tolv_getspec_user_did_paste", true, 8, 0, cached, std::nullopt},
        {"size 0", "tolv_getspec_nothing", false, 0, 0, cached, std::nullopt},
        {"QR-code pay", "tolv_getspec_pay_crossplatform_qrcode", false, 2, 0, cached, "1"},
        {"iOS checkstand", "tolv_getspec_ios_checkstand", false, 2, 0, cached, "3"},
        {"Harmony checkstand", "tolv_getspec_harmony_checkstand", false, 3, 0, cached, "41"},
        {"Harmony checkstand without room", "tolv_getspec_harmony_checkstand", false, 2, 0, cached,
         std::nullopt},
        {"channel pay method", "tolv_getspec_channel_pay_method", false, 3, 0, cached, "-2"},
        {"QR-code pay off", "tolv_getspec_pay_crossplatform_qrcode", false, 2, 0, &defaults, "0"},
        {"QR-code pay before the fetch", "tolv_getspec_pay_crossplatform_qrcode", false, 8, 0, none,
         std::nullopt},
        {"iOS checkstand before the fetch", "tolv_getspec_ios_checkstand", false, 8, 0, none,
         std::nullopt},
        {"Harmony checkstand before the fetch", "tolv_getspec_harmony_checkstand", false, 8, 0,
         none, std::nullopt},
        {"channel pay method before the fetch", "tolv_getspec_channel_pay_method", false, 8, 0,
         none, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TolvKeySources sources;
        sources.paste_count = c.paste_count;
        // Stands for the cache: it returns false and leaves its argument alone when the row has no
        // configuration.
        sources.cached_config = [&c](GameConfig &config) {
            if (c.config)
                config = *c.config;
            return c.config != nullptr;
        };
        char buffer[8];
        // The marks make a stray write visible. Eight bytes cover the largest size used in the
        // rows.
        std::memset(buffer, '#', sizeof buffer);
        const bool copied = CopyTolvKey(c.key, c.null_buffer ? nullptr : buffer, c.size, sources);
        EXPECT_EQ(copied, c.written.has_value());
        if (c.written) {
            // Read up to the NUL, so the comparison covers the terminator as well as the text.
            EXPECT_EQ(std::string(buffer), *c.written);
        } else {
            // The whole buffer is compared, so a refused copy may not leave even the first digit
            // of a count that did not fit.
            EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
        }
    }
}

} // namespace
