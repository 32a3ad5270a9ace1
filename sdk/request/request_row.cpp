#include "request_row.h"

#include "common_params.h"
#include "init_parameters.h"
#include "request_hooks.h"

namespace {

// The value of `name` among the arguments; the game id of the initialisation for "game_id"
// when the call passes none.
std::string Argument(const RequestArgs &args, const std::string &name)
{
    const auto found = args.find(name);
    if (found != args.end())
        return found->second;
    return name == "game_id" ? GetInitParameters().game_id : std::string();
}

// A text that is ":name" stands for the argument `name`.
std::string Resolve(const RequestArgs &args, const std::string &text)
{
    return !text.empty() && text.front() == ':' ? Argument(args, text.substr(1)) : text;
}

std::string BaseUrlOf(BaseUrlKind kind)
{
    const RequestHooks hooks = CurrentRequestHooks();
    switch (kind) {
    case BaseUrlKind::RealnameGuide:
        return HookText(hooks.realnameGuideHost);
    case BaseUrlKind::Translation:
        return HookText(hooks.translationBaseUrl);
    case BaseUrlKind::Api:
        break;
    }
    return std::string();
}

} // namespace

PreparedRequest BuildRowRequest(const RequestRow &row, const RequestArgs &args)
{
    PreparedRequest request;
    AddFormContentType(request.headers);
    for (const auto &[name, value] : row.headers)
        request.headers[name] = Resolve(args, value);
    for (const std::string &segment : row.path)
        request.path.push_back(Resolve(args, segment));
    if (row.common_params)
        AddCommonParams(request.params);
    for (const std::string &key : row.keys)
        request.params[key] = Argument(args, key);
    for (const std::string &key : row.keys_if_set) {
        if (std::string value = Argument(args, key); !value.empty())
            request.params[key] = std::move(value);
    }
    for (const auto &[name, value] : row.fixed)
        request.params[name] = value;
    request.use_get = row.use_get;
    request.timeout_ms = row.timeout_ms;
    request.base_url = BaseUrlOf(row.base);
    request.resend = row.resend;
    return request;
}

RequestRow SentOnce(RequestRow row)
{
    row.resend = Resend::OnlyUnsent;
    return row;
}

void SendPrepared(const PreparedRequest &request, BaseResponse *response)
{
    SendServiceRequest(response, request.headers, request.path, request.params, request.use_get,
                       request.timeout_ms, false, request.base_url, request.resend);
}
