#include "vocabulary.h"

#include <algorithm>
#include <iterator>

const char *LoginTypeName(int channel)
{
    switch (channel) {
    case 1:
        return "orlimar";
    case 3:
        return "weibo";
    case 7:
        return "mobile";
    case 9:
        return "wechat";
    case 10:
        return "qq";
    case 14:
        return "mobile2";
    case 17:
        return "qrcode";
    case 18:
        return "corvanet";
    default:
        return "unknown";
    }
}

bool IsKnownPayMethod(const std::string &name)
{
    static const char *const kKnown[]
        = {"alipayqr", "weixinpayqr", "tenpayqr",    "ecard", "mcpoint",
           "epay",     "alipay",      "douyinpayqr", "epayqr"};
    return std::find(std::begin(kKnown), std::end(kKnown), name) != std::end(kKnown);
}
