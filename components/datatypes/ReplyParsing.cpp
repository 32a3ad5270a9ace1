#include "ReplyParsing.h"

namespace replyparsing {

nlohmann::json parse(const std::string &text, bool allowComments)
{
    using Event = nlohmann::json::parse_event_t;
    // `depth` counts the containers around the one that starts: 0 for the document itself.
    const nlohmann::json::parser_callback_t limit = [](int depth, Event event, nlohmann::json &) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxDepth)
            throw nlohmann::json::parse_error::create(
                101, 0, "document nested deeper than " + std::to_string(kMaxDepth) + " levels",
                nullptr);
        return true;
    };
    return nlohmann::json::parse(text, limit, true, allowComments);
}

} // namespace replyparsing
