// Reading steps of the typed replies: a JSON error ends the step and is logged under the reply's
// function name. Private to the replies' sources.
#pragma once

#include "DataResp.h"
#include "JsonFields.h"

#include <exception>

namespace replyreading {

// Logs the error's text alone at error level, with `function` as the source function.
void logReadError(const char *function, const std::exception &error);

template <class Step>
void readLogged(const char *function, Step &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        logReadError(function, e);
    }
}

} // namespace replyreading

template <class Data>
void DataResp<Data>::parseResp(const nlohmann::json &document)
{
    ResponseBase::parseResp(document);
    replyreading::readLogged(parseRespName(),
                             [&] { jsonfields::readField(document, "data", data); });
}
