// The mobile-login update flow: the query of the current user's info that refreshes its
// related-login state.
#pragma once

#include "account_model.h"

#include <functional>

class MobileLoginUpdateImpl
{
public:
    using ResultFunction = std::function<void(const QueryUserInfoResponse &reply)>;

    static MobileLoginUpdateImpl &GetInstance();

    // Queries the current user's info on the core's net thread. On the UI thread a success
    // stores the related-login status in the current user (and in its stored record, when there
    // is one); then `result` gets the reply, whatever its code.
    void QueryCurrentUserInfo(ResultFunction result);

private:
    MobileLoginUpdateImpl() = default;
};
