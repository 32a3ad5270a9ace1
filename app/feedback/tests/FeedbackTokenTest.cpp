/*
 * Checks how the SDK takes a token from its provider, decodes its payload and decides when to ask
 * again. A test sets the provider's answer and the fake clock now, calls GetToken(), then reads
 * the fields decoded from the token or the tokenRequests counter. GetToken() may reuse a token
 * that is still current, so a test that needs a new read either clears the token or moves the
 * clock past its expiry.
 */
#include "FeedbackCoreTest.h"

#include "FeedbackExceptions.h"

using feedback::FeedbackSdkException;

using FeedbackTokenTest = FeedbackCoreTest;

TEST_F(FeedbackTokenTest, GoodTokensAreReadWhole)
{
    nlohmann::json fraction = payload(5000);
    // The expiry is cut, not rounded: 5000.9 must read as 5000, like the other cases.
    fraction["timestamp"] = 5000.9;
    struct Case
    {
        const char *name;
        std::string token;
        std::string web;
    };
    // The decoder accepts a token without its prefix and ignores what follows the padding, but
    // GetToken() and the header still carry the string exactly as provided. Without a web domain
    // the API address stands in for it.
    const std::vector<Case> cases{
        {"with-prefix", makeToken(payload(5000)), "https://web.test/fb"},
        {"without-prefix", makeToken(payload(5000), ""), "https://web.test/fb"},
        {"padding-then-junk", makeToken(payload(5000)) + "=junk{", "https://web.test/fb"},
        {"fraction-truncated", makeToken(fraction), "https://web.test/fb"},
        {"no-web-domain", makeToken(payload(5000, "https://api.test", "")), "https://api.test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Forces a new request; otherwise the token of the case before could still be current and
        // be returned instead.
        sdk().ClearToken();
        provideToken(c.token);
        EXPECT_EQ(sdk().GetToken(), c.token);
        EXPECT_EQ(sdk().apiBaseUrl(), "https://api.test");
        EXPECT_EQ(sdk().webBaseUrl(), c.web);
        EXPECT_EQ(sdk().productTag(), "tag-1");
        EXPECT_EQ(sdk().tokenExpiry(), 5000);
        EXPECT_EQ(sdk().headers().at("FB-Authorization"), c.token);
    }
    EXPECT_TRUE(logged("DEBUG get new fb token:"));
}

// A failed refresh keeps the whole earlier token: its header, addresses, tag and expiry.
TEST_F(FeedbackTokenTest, BadTokensLeaveEverythingAsItWas)
{
    // The good token expires at 5000 and the bad ones carry 9000, some with other addresses, so
    // any field taken over from a bad token shows up in the checks below.
    const std::string good = makeToken(payload(5000));
    nlohmann::json noTag = payload(9000, "https://other.test", "https://other.test/fb");
    noTag.erase("product_tag");
    nlohmann::json numberDomain = payload(9000);
    numberDomain["fb_domain"] = 7;
    // The domain here is valid and the timestamp is not, so a parser that stored each field as it
    // read it would leave other.test behind.
    nlohmann::json stringStamp = payload(9000, "https://other.test");
    stringStamp["timestamp"] = "9000";
    struct Case
    {
        const char *name;
        std::string token;
        std::vector<std::string> errors; // the ERROR lines, each by its start
    };
    const std::vector<Case> cases{
        {"missing-product-tag",
         makeToken(noTag),
         {"ERROR ParseFBToken failed, token missing key: product_tag",
          "ERROR ParseFBToken failed, ParseFBToken error"}},
        {"domain-is-number",
         makeToken(numberDomain),
         {"ERROR ParseFBToken failed, [json.exception.type_error.302] type must be string, but "
          "is number"}},
        {"stamp-is-text-after-domain",
         makeToken(stringStamp),
         {"ERROR ParseFBToken failed, [json.exception.type_error.302] type must be number, but "
          "is string"}},
        {"not-an-object",
         makeToken(nlohmann::json::array({1, 2})),
         {"ERROR ParseFBToken failed, token missing key: fb_domain",
          "ERROR ParseFBToken failed, ParseFBToken error"}},
        {"not-json", "fbt:bm90IGpzb24", {"ERROR ParseFBToken failed, [json.exception.parse_error"}},
        {"empty", "", {"ERROR ParseFBToken failed, fb token is empty string"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sdk().ClearToken();
        now = 1000;
        provideToken(good);
        sdk().GetToken();
        // At 1000 the good token was read; 6000 is past its expiry of 5000, so the next GetToken()
        // must ask the provider and meets the bad token.
        now = 6000;
        provideToken(c.token);
        lines.clear();
        try {
            sdk().GetToken();
            ADD_FAILURE() << "no exception";
        } catch (const FeedbackSdkException &error) {
            // The exception's text is the same for every cause; the log lines tell the causes
            // apart.
            EXPECT_STREQ(error.what(), "ParseFBToken error");
        }
        // One line precedes the errors, so error i stands at lines[i + 1] and a case with two
        // errors logs three lines. The check is fatal because the loop would otherwise index past
        // the end.
        ASSERT_EQ(lines.size(), c.errors.size() + 1);
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_EQ(lines[i + 1].rfind(c.errors[i], 0), 0u) << lines[i + 1];
        EXPECT_EQ(sdk().headers().at("FB-Authorization"), good);
        EXPECT_EQ(sdk().apiBaseUrl(), "https://api.test");
        EXPECT_EQ(sdk().webBaseUrl(), "https://web.test/fb");
        EXPECT_EQ(sdk().productTag(), "tag-1");
        EXPECT_EQ(sdk().tokenExpiry(), 5000);
    }
}

TEST_F(FeedbackTokenTest, RefreshesFromTenSecondsBeforeExpiry)
{
    provideToken(makeToken(payload(2000)));
    // With expiry 2000, at 1989 there are 11 seconds left and the second call reuses the token. At
    // 1990 exactly 10 are left, which already counts as due.
    now = 2000 - 11;
    sdk().GetToken();
    sdk().GetToken();
    EXPECT_EQ(tokenRequests, 1);
    now = 2000 - 10;
    sdk().GetToken();
    EXPECT_EQ(tokenRequests, 2);

    sdk().ClearToken();
    EXPECT_EQ(sdk().headers().count("FB-Authorization"), 0u);
    // The clock is far before the expiry, so the third request can come from ClearToken() alone.
    now = 0;
    sdk().GetToken();
    EXPECT_EQ(tokenRequests, 3);
}

TEST_F(FeedbackTokenTest, ZeroExpiryAlwaysRefreshes)
{
    // An expiry of 0 never counts as current, so two calls in a row make two requests.
    provideToken(makeToken(payload(0)));
    sdk().GetToken();
    sdk().GetToken();
    EXPECT_EQ(tokenRequests, 2);
}

TEST_F(FeedbackTokenTest, EmptyAnswerRaisesAndIsAskedAgain)
{
    provideToken("");
    EXPECT_THROW(sdk().GetToken(), FeedbackSdkException);
    // The failure is not remembered: the second call asks the provider again and raises again.
    EXPECT_THROW(sdk().GetToken(), FeedbackSdkException);
    EXPECT_EQ(tokenRequests, 2);
    EXPECT_EQ(sdk().headers().count("FB-Authorization"), 0u);
}

TEST_F(FeedbackTokenTest, UnsetProviderIsABadCall)
{
    // The exception of calling an empty std::function passes through GetToken() without being
    // turned into a FeedbackSdkException.
    EXPECT_THROW(sdk().GetToken(), std::bad_function_call);
}
