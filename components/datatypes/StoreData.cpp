#include "StoreData.h"

#include "FieldList.h"

ZG_RECORD(GameOwnershipData)
{
    v("app_content_goods_id", r.app_content_goods_id);
    v("is_free", r.is_free);
    v("is_free_trial", r.is_free_trial);
    v("has_free_trial", r.has_free_trial);
    v("is_owned", r.is_owned);
    v("is_new_gain", r.is_new_gain);
    v("free_trial", r.free_trial);
}

ZG_RECORD(GameGoodsFreeGainData)
{
    v("is_new_gain", r.is_new_gain);
}

ZG_RECORD(GetExchangeCodeData)
{
    v("code", r.code);
}
