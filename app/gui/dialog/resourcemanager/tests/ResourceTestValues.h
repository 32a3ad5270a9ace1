// Values the resource manager's tests share.
#pragma once

#include "T559Model.h"

#include <cstdint>

inline constexpr int kGame = T559Model::kGameId;
inline constexpr std::int64_t kMB = 1024 * 1024;
