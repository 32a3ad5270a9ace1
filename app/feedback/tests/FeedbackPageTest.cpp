#include "FeedbackCoreTest.h"

#include "FBInfoGenerator.h"

#include <QUrl>

using FeedbackPageTest = FeedbackCoreTest;

namespace {
struct NoJsEnv : feedback::FBInfoGenerator
{
    std::string GetJsEnv() override { return {}; }
    std::string GetScreenSize() override { return "800x600"; }
};
} // namespace

TEST_F(FeedbackPageTest, BuildUrlPerPageKind)
{
    const std::string token = makeToken(payload(0));
    const std::string tokenQuery =
        "token=" + QUrl::toPercentEncoding(QString::fromStdString(token)).toStdString();
    provideToken(token);
    struct Case
    {
        const char *name;
        int page;
        std::map<std::string, std::string> params;
        std::string expected;
    };
    const std::string base = "https://web.test/fb";
    const std::vector<Case> cases{
        {"main", 0, {}, base + "?" + tokenQuery},
        {"add", 1, {}, base + "/add?" + tokenQuery},
        {"list", 2, {{"b", "2"}, {"a", "1"}}, base + "/list?a=1&b=2&" + tokenQuery},
        {"detail", 3, {{"id", "42"}, {"x", "a b"}}, base + "/detail/42?x=a%20b&" + tokenQuery},
        {"qa-detail", 4, {{"id", "7/8"}}, base + "/qa_detail/7/8?" + tokenQuery},
        {"other-kind", 9, {}, base + "?" + tokenQuery},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sdk().BuildUrl(c.page, c.params), c.expected);
    }
    for (const std::string &line : lines) {
        if (line.rfind("DEBUG BuildUrl:", 0) == 0) {
            EXPECT_EQ(line.find(token.substr(4)), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(logged("DEBUG BuildUrl: " + base + "/add?token=***"));
}

TEST_F(FeedbackPageTest, BuildUrlWithoutIdGivesNothing)
{
    provideToken(makeToken(payload(0)));
    for (int page : {3, 4}) {
        lines.clear();
        EXPECT_EQ(sdk().BuildUrl(page, {{"x", "1"}}), "");
        EXPECT_TRUE(logged("ERROR BuildUrl missing param 'id'"));
    }
}

TEST_F(FeedbackPageTest, HeaderPartInBytewiseOrderOfMappedNamesOnly)
{
    provideToken("fbt:" + makeToken(payload(0), ""));
    for (const char *name : {"js_env", "System-Version", "System-Type", "Screen-Size", "Product",
                             "FB-SkinName", "FB-PageTheme", "FB-Nav", "FB-ClientPreferLang",
                             "App-Version-Code", "Unmapped", "Content-Type"})
        sdk().SetHeader(name, "v");
    const std::string url = sdk().BuildUrl(0, {});
    const std::string query = url.substr(url.find('?') + 1);
    std::vector<std::string> names;
    for (std::size_t from = 0; from < query.size();) {
        const std::size_t amp = std::min(query.find('&', from), query.size());
        const std::string pair = query.substr(from, amp - from);
        names.push_back(pair.substr(0, pair.find('=')));
        from = amp + 1;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"app_version", "token", "lang", "nav", "pageTheme",
                                               "skinName", "product", "screenSize", "systemType",
                                               "systemVersion", "js_env"}));
}

TEST_F(FeedbackPageTest, DefaultInfoAndGenerators)
{
    sdk().InitDefaultInfo();
    EXPECT_EQ(sdk().headers().at("js_env"), "fb_windows_1");
    EXPECT_EQ(sdk().headers().at("System-Type"), "pc");
    EXPECT_EQ(sdk().headers().count("Screen-Size"), 0u);
    EXPECT_EQ(sdk().headers().count("App-Version-Code"), 0u);
    const std::string version = sdk().headers().at("System-Version");
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+)"))) << version;
    EXPECT_EQ(sdk().FBGetClientExtraInfo("{}"), R"({"Fb-Extra-Info-SDK-Version":"1.2.1"})");

    NoJsEnv generator;
    sdk().ApplyInfoGenerator(generator);
    EXPECT_EQ(sdk().headers().count("js_env"), 0u);
    EXPECT_EQ(sdk().headers().at("Screen-Size"), "800x600");
    sdk().SetScreenSize(1920, 1080);
    EXPECT_EQ(sdk().headers().at("Screen-Size"), "1920x1080");
}

TEST_F(FeedbackPageTest, DispatchRequests)
{
    provideToken(makeToken(payload(0)));
    struct Case
    {
        const char *name;
        std::string request;
        std::string answer;
        std::string errorLine; // start of an ERROR line, or empty
    };
    const std::vector<Case> cases{
        {"bad-json", "{nope", "", "ERROR DispatchJS failed, [json.exception.parse_error"},
        {"other-domain", R"({"domain":"store","api":"get_token","params":"{\"on_success\":\"f\"}"})",
         "", ""},
        {"no-domain", R"({"api":"get_token","params":"{\"on_success\":\"f\"}"})", "", ""},
        {"null-request", "null", "", ""},
        {"no-params", R"({"domain":"feedback","api":"get_client_extra_info"})", "{}", ""},
        {"unknown-api", R"({"domain":"feedback","api":"get_weather","params":"{}"})", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        scripts.clear();
        EXPECT_EQ(sdk().DispatchJS(c.request), c.answer);
        EXPECT_TRUE(scripts.empty());
        EXPECT_EQ(c.errorLine.empty(), !loggedStart("ERROR"));
        if (!c.errorLine.empty()) {
            EXPECT_TRUE(loggedStart(c.errorLine));
        }
    }
    EXPECT_EQ(tokenRequests, 0);
}

TEST_F(FeedbackPageTest, DispatchTypeErrorsReachTheCaller)
{
    struct Case
    {
        const char *name;
        std::string request;
        std::string error;
    };
    const std::vector<Case> cases{
        {"params-object", R"({"domain":"feedback","api":"get_token","params":{}})",
         "type must be string, but is object"},
        {"api-absent", R"({"domain":"feedback","params":"{}"})",
         "type must be string, but is null"},
        {"array-request", "[1]", "cannot use operator[] with a string argument with array"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            sdk().DispatchJS(c.request);
            ADD_FAILURE() << "no exception";
        } catch (const nlohmann::json::type_error &error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

// The token goes into the script as a string literal, whatever it holds.
TEST_F(FeedbackPageTest, GetTokenHandsTheTokenIntactToThePage)
{
    for (const std::string &prefix : {std::string("fbt"), std::string("q\"uo\\te\n);alert(1")}) {
        SCOPED_TRACE(prefix);
        const std::string token = makeToken(payload(0), prefix);
        provideToken(token);
        scripts.clear();
        const std::string answer = sdk().DispatchJS(
            R"({"domain":"feedback","api":"get_token","params":"{\"on_success\":\"gotToken\"}"})");
        EXPECT_EQ(answer, token);
        ASSERT_EQ(scripts.size(), 1u);
        const std::string &script = scripts[0];
        ASSERT_EQ(script.rfind("gotToken(", 0), 0u);
        ASSERT_EQ(script.back(), ')');
        const auto literal = nlohmann::json::parse(script.substr(9, script.size() - 10));
        EXPECT_EQ(literal.get<std::string>(), token);
        for (const std::string &line : lines)
            EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    EXPECT_EQ(scripts.size(), 1u);
    EXPECT_TRUE(logged("DEBUG ExecuteJS: gotToken(\"***\")"));
}

TEST_F(FeedbackPageTest, ExtraInfoAnswersCompactUtf8)
{
    EXPECT_EQ(sdk().DispatchJS(
                  R"({"domain":"feedback","api":"get_client_extra_info","params":"{\"on_success\":\"f\"}"})"),
              "{}");
    EXPECT_EQ(scripts, std::vector<std::string>{"f({})"});
    sdk().SetExtraInfo("Name", "Zoë");
    sdk().SetExtraInfo("A", "1");
    EXPECT_EQ(sdk().FBGetClientExtraInfo("{}"),
              R"({"Fb-Extra-Info-A":"1","Fb-Extra-Info-Name":"Zoë"})");
}

TEST_F(FeedbackPageTest, ExecuteWithoutExecutorIsABadCall)
{
    sdk().scriptExecutor = nullptr;
    EXPECT_THROW(sdk().ExecuteJS("f()"), std::bad_function_call);
}
