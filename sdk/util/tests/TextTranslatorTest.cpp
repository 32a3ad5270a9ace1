// The translator's fall-backs and logs, the feeder, and the built-in document.
#include "LogPipe.h"
#include "text_convert.h"
#include "tolv_text_translator.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<Tolv_DuiLib::ITextTranslator> fed(const std::string &document)
{
    std::unique_ptr<Tolv_DuiLib::ITextTranslator> translator(CreateTextTranslator());
    const auto feeder = CreateTextFeeder();
    EXPECT_TRUE(feeder->Load(document.data(), document.size()));
    EXPECT_TRUE(feeder->FeedTo(translator.get()));
    return translator;
}

std::unique_ptr<Tolv_DuiLib::ITextTranslator> builtIn()
{
    return fed(std::string(BuiltInTranslationDocument()));
}

TEST(TextTranslator, EmptyTranslatorLogsEachFallBackAndCreatesTheDefaultTableOnce)
{
    LogPipe log(6);
    TolvTextTranslator translator;
    EXPECT_FALSE(translator.SetLanguage(u"ZH-TW"));
    EXPECT_EQ(translator.Translate(u"no_more_remind", true), u"");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[ERROR]lang ZH-TW not exist\r\n",
                               "[ERROR]default lang ZH-CN not exist\r\n",
                               "[ERROR]textid=no_more_remind not in lang=ZH-CN\r\n"}));
    EXPECT_EQ(translator.Translate(u"no_more_remind", false), u"");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[ERROR]lang ZH-TW not exist\r\n",
                               "[ERROR]textid=no_more_remind not in lang=ZH-CN\r\n"}));
    EXPECT_TRUE(translator.SetLanguage(u"ZH-CN"));
}

TEST(TextTranslator, LanguageCodesAreCaseSensitive)
{
    const auto translator = builtIn();
    LogPipe log(6);
    EXPECT_FALSE(translator->SetLanguage(u"zh-cn"));
    EXPECT_EQ(translator->Translate(u"no_more_remind", true), u"不再提醒");
    EXPECT_EQ(translator->Translate(u"no_more_remind", true), u"不再提醒");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[ERROR]lang zh-cn not exist\r\n",
                                                     "[ERROR]lang zh-cn not exist\r\n"}));
}

TEST(TextTranslator, LineBreaksAndEmptyTexts)
{
    const auto translator = fed(R"({"zh-cn": {"two": "first\\nsecond", "escaped": "a\nb",
                                              "empty": ""}})");
    ASSERT_TRUE(translator->SetLanguage(u"ZH-CN"));
    EXPECT_EQ(translator->Translate(u"two", true), u"first\nsecond");
    EXPECT_EQ(translator->Translate(u"escaped", true), u"a\nb");
    LogPipe log(6);
    EXPECT_EQ(translator->Translate(u"empty", true), u"");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[ERROR]textid=empty not in lang=ZH-CN\r\n"}));
}

TEST(TextFeeder, FeedsTheTableRowsOnly)
{
    LogPipe log(6);
    const auto translator =
        fed(R"({"zh-tw": {"a": "甲"}, "en-us": {"a": "A"}, "x": 3, "zh-cn-extra": {}})");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[ERROR]no existed language ZH-CN, zh-cn\r\n"}));
    EXPECT_TRUE(translator->SetLanguage(u"ZH-TW"));
    EXPECT_EQ(translator->Translate(u"a", true), u"甲");
    EXPECT_FALSE(translator->SetLanguage(u"en-us"));
    EXPECT_FALSE(translator->SetLanguage(u"EN-US"));
}

TEST(TextFeeder, LoadMergesAndRefusesInvalidJson)
{
    const auto feeder = CreateTextFeeder();
    const std::string first = R"({"zh-cn": {"a": "1", "b": "2"}})";
    const std::string second = R"({"zh-cn": {"b": "3", "c": 4}} // newer)";
    const std::string broken = R"({"zh-cn": {"a": "9")";
    EXPECT_TRUE(feeder->Load(first.data(), first.size()));
    EXPECT_TRUE(feeder->Load(second.data(), second.size()));
    EXPECT_FALSE(feeder->Load(broken.data(), broken.size()));
    EXPECT_FALSE(feeder->FeedTo(nullptr));

    TolvTextTranslator translator;
    translator.AddText(u"ZH-CN", u"d", u"kept");
    EXPECT_TRUE(feeder->FeedTo(&translator));
    translator.SetLanguage(u"ZH-CN");
    EXPECT_EQ(translator.Translate(u"a", true), u"1");
    EXPECT_EQ(translator.Translate(u"b", true), u"3");
    EXPECT_EQ(translator.Translate(u"d", true), u"kept");
}

TEST(BuiltInDocument, TwentyTwoIdsInBothLanguages)
{
    Json::Value document;
    ASSERT_TRUE(ParseJson(std::string(BuiltInTranslationDocument()), document));
    const Json::Value &cn = document["zh-cn"];
    const Json::Value &tw = document["zh-tw"];
    ASSERT_EQ(cn.getMemberNames().size(), 22u);
    EXPECT_EQ(cn.getMemberNames(), tw.getMemberNames());

    const char *const unchanged[] = {
        "no_more_remind", "one_step_pay_not_pay", "one_step_pay_pay",
        "one_step_pay_usercenter_notify", "one_step_pay_notify", "one_step_pay_alipay",
        "remember_password_warn", "save_to_clipboard_done", "copy_to_clipboard_success",
        "privacy_information_security_alert"};
    int same = 0;
    for (const std::string &id : cn.getMemberNames())
        same += cn[id] == tw[id];
    EXPECT_EQ(same, 10);
    for (const char *id : unchanged)
        EXPECT_EQ(cn[id], tw[id]) << id;

    const auto translator = builtIn();
    ASSERT_TRUE(translator->SetLanguage(u"ZH-CN"));
    EXPECT_EQ(translator->Translate(u"login_fail_with_network_error", false),
              u"登录失败，请尝试切换网络，或稍候再试！");
    EXPECT_EQ(translator->Translate(u"privacy_already_agree", false), u"我已详细阅读并同意{}");
    ASSERT_TRUE(translator->SetLanguage(u"ZH-TW"));
    EXPECT_EQ(translator->Translate(u"create_new_account_btn", false), u"註冊並登錄");
    EXPECT_EQ(translator->Translate(u"no_more_remind", false), u"不再提醒");
}

} // namespace
