// The headers that describe the client, the machine and the session on every request to the
// platform's web API that addresses it by path.
#pragma once

#include <nlohmann/json.hpp>

// The header object, built fresh on the calling thread: "cv", "channel", "timestamp", "region",
// "locale", "deviceid", "os-ver", "vsk-mac", "is-preview", "gpus" and "gpu-drivers" (left out
// when there are no adapters), "cpu", "memorysize", "is-laptop", "inner-usage" (only when the
// switch is on), "Cookie", and with `bearer` "Authorization". The object so far is logged as
// "headers:{}" before the cookie and the bearer token are added.
nlohmann::json getCommonHeaders(bool bearer);
