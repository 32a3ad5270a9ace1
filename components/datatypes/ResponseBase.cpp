#include "ResponseBase.h"

#include <spdlog/spdlog.h>

void ResponseBase::parseResp(const nlohmann::json &document)
{
    if (!document.is_object())
        return;
    try {
        if (const auto it = document.find("code"); it != document.end() && !it->is_null())
            code = it->is_number_float() ? static_cast<int>(it->get<double>()) : it->get<int>();
        if (const auto it = document.find("msg"); it != document.end() && !it->is_null())
            msg = it->get<std::string>();
    } catch (const std::exception &e) {
        spdlog::default_logger_raw()->log(
            spdlog::source_loc{__FILE__, __LINE__, "ResponseBase::parseResp"}, spdlog::level::err,
            e.what());
    }
}
