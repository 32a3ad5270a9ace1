// How the typed calls send: one request per call, through the web API senders. Private to
// LogicRequest's sources.
#pragma once

#include "LogicRequest.h"
#include "MakeRequest.h"

#include <nlohmann/json.hpp>

#include <string>

namespace logicrequest {

// The web API sender of a call: RequestImpl::doRequest or RequestImpl::doRequestEx (which logs
// differently and sends no query with DELETE).
enum class Sender { Api, ApiEx };

inline void dispatch(const std::shared_ptr<RequestImpl> &request, Sender sender, int method,
                     const std::string &path)
{
    if (sender == Sender::Api)
        request->doRequest(method, path, false);
    else
        request->doRequestEx(method, path, false);
}

// A GET or DELETE of `path` below the web API's address, with `params` as its query.
template<class Resp>
void sendQuery(Sender sender, int method, const std::string &path, const ParamMap &params,
               LogicRequest::Callback<Resp> callback)
{
    const auto request = makeRequest<Resp>(std::move(callback)).impl();
    request->setParams(params);
    dispatch(request, sender, method, path);
}

// A POST or PATCH of `path` below the web API's address, with `body` (null: an empty body).
template<class Resp>
void sendBody(Sender sender, int method, const std::string &path, nlohmann::json body,
              LogicRequest::Callback<Resp> callback)
{
    const auto request = makeRequest<Resp>(std::move(callback)).impl();
    request->body = std::move(body);
    dispatch(request, sender, method, path);
}

} // namespace logicrequest
