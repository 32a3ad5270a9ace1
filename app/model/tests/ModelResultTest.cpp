#include "ModelResult.h"
#include "ResponseBase.h"

#include <gtest/gtest.h>

namespace {

// The result carries the response's three values, whatever they are.
TEST(ModelResultTest, CarriesTheResponsesOkCodeAndMessage)
{
    struct Row
    {
        const char *name;
        bool ok;
        int code;
        std::string msg;
    };
    const Row rows[] = {
        {"success", true, 200, "ok"},
        {"server error", true, 500, "busy"},
        {"session ended", true, 2003, "expired"},
        {"transport failure", false, 6, "Could not resolve host"},
        {"untouched response", false, -1, "Request Error"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ResponseBase response;
        response.ok = row.ok;
        response.code = row.code;
        response.msg = row.msg;
        response.raw = "{\"code\":1}";
        const ModelResult result = makeModelResult(response);
        EXPECT_EQ(result.ok, row.ok);
        EXPECT_EQ(result.code, row.code);
        EXPECT_EQ(result.msg, row.msg);
    }
}

} // namespace
