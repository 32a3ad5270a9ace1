#include "ReplyReading.h"

#include <spdlog/spdlog.h>

namespace replyreading {

void logReadError(const char *function, const std::exception &error)
{
    spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, function},
                                      spdlog::level::err, "{}", error.what());
}

} // namespace replyreading

void from_json(const nlohmann::json &, EmptyData &)
{
}
