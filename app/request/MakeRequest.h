// The factory of one typed web API call.
#pragma once

#include "RequestImpl.h"

#include <functional>
#include <memory>

// A new request whose response is a new `Resp` with its defaults. Its completion hands the
// caller a copy of the filled response, on the GUI thread.
template<class Resp>
Request makeRequest(std::function<void(Resp)> callback)
{
    auto response = std::make_shared<Resp>();
    auto completion = [callback = std::move(callback)](std::shared_ptr<ResponseBase> filled) {
        if (callback)
            callback(*static_cast<Resp *>(filled.get()));
    };
    return Request(std::make_shared<RequestImpl>(std::move(response), std::move(completion)));
}
