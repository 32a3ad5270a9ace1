// What the AES file cipher's two directions share: the key and IV texts and the error path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace aes {

// The first 32 bytes of: the client version and "_" (with `withVersion`), the game id in
// decimal, and the key filler of the setting "service/aes/keyFiller".
std::string keyFor(int32_t gameId, bool withVersion);
// The setting "service/aes/iv"; 16 bytes when it is right.
std::string iv();

// Logs `text` at error level and throws std::runtime_error(text).
[[noreturn]] void fail(const char *text);

// Drains libcrypto's error queue, handing each error's text to `report`.
void drainErrors(const std::function<void(const char *)> &report);

} // namespace aes
