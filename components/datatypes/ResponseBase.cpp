#include "ResponseBase.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

namespace {

// A floating "code" truncated toward zero. A value outside the int range (or not a number) gives
// INT_MIN, the value the processor's conversion gives for it, rather than undefined behaviour.
int truncatedCode(double value)
{
    const double truncated = std::trunc(value);
    if (!(truncated >= std::numeric_limits<int>::min()
          && truncated <= std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

} // namespace

void ResponseBase::parseResp(const nlohmann::json &document)
{
    if (!document.is_object())
        return;
    try {
        if (const auto it = document.find("code"); it != document.end() && !it->is_null())
            code = it->is_number_float() ? truncatedCode(it->get<double>()) : it->get<int>();
        if (const auto it = document.find("msg"); it != document.end() && !it->is_null())
            msg = it->get<std::string>();
    } catch (const std::exception &e) {
        spdlog::default_logger_raw()->log(
            spdlog::source_loc{__FILE__, __LINE__, "ResponseBase::parseResp"}, spdlog::level::err,
            e.what());
    }
}
