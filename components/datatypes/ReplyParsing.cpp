#include "ReplyParsing.h"

#include <QByteArray>
#include <QJsonParseError>

namespace replyparsing {

namespace {

// Walks a text without building anything and stops at the first container deeper than
// kMaxDepth; a text that is not JSON simply stops the walk.
class DepthWalk : public nlohmann::json_sax<nlohmann::json>
{
public:
    bool tooDeep() const { return m_tooDeep; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t &) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::json::exception &) override
    {
        return false;
    }

private:
    bool enter()
    {
        if (++m_depth <= kMaxDepth)
            return true;
        m_tooDeep = true;
        return false;
    }
    bool leave()
    {
        --m_depth;
        return true;
    }

    int m_depth = 0;
    bool m_tooDeep = false;
};

} // namespace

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

QJsonDocument parseDocument(const QByteArray &text, QJsonParseError *error)
{
    DepthWalk walk;
    nlohmann::json::sax_parse(text.begin(), text.end(), &walk);
    if (!walk.tooDeep())
        return QJsonDocument::fromJson(text, error);
    if (error)
        *error = {0, QJsonParseError::DeepNesting};
    return {};
}

} // namespace replyparsing
