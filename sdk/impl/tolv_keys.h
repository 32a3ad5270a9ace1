// The Tolv keys that the game may ask for and the texts they answer: the paste count of
// the login window's edits, and four values of the game configuration.
#pragma once

#include "tolv_model.h"

#include <functional>

struct TolvKeySources
{
    int paste_count = 0;
    // The cached game configuration: false while none is cached (it is never fetched here).
    std::function<bool(GameConfig &config)> cached_config;
};

// Copies the value of `key` and a terminating NUL into `buffer`. False, the buffer untouched, for
// a null key or buffer, a size of 0, a value that does not fit beside its NUL, or a
// configuration key while no configuration is cached. An unknown key has an empty value.
bool CopyTolvKey(const char *key, char *buffer, unsigned size, const TolvKeySources &sources);
