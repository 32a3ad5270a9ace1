// Records of the store family: goods ownership, free gains and the exchange code.
#pragma once

#include "GameEntryData.h"

// The ownership of a game's content goods.
struct GameOwnershipData
{
    int app_content_goods_id = 0;
    int is_free = 0;
    int is_free_trial = 0;
    int has_free_trial = 0;
    bool is_owned = false;
    bool is_new_gain = false;
    FreeTrialPeriod free_trial;
};

struct GameGoodsFreeGainData
{
    bool is_new_gain = false;
};

struct GetExchangeCodeData
{
    std::string code;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(GameOwnershipData);
ZG_JSON_IO(GameGoodsFreeGainData);
ZG_JSON_IO(GetExchangeCodeData);
