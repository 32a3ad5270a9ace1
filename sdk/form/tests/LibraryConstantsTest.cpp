// The library's constants: the class and layout table against the embedded skin, the shipped
// settings, and the two page-bridge scripts run in a script engine against a fake page.
#include "FormTestSupport.h"

#include "form_tables.h"
#include "library_constants.h"
#include "skin_source.h"
#include "tolv_config.h"

#include <QJSEngine>

#include <gtest/gtest.h>

namespace {

TEST(FormClassTableTest, FormsOfTheWindowLibraryFindTheirLayoutsInTheEmbeddedSkin)
{
    formtest::ScopedEmbeddedSkin skin;
    for (FormClass::Id id : {FormClass::kToastForm, FormClass::kNoticeForm}) {
        SCOPED_TRACE(FormClass::RowOf(id).form);
        EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(FormClass::LayoutFile(id)));
    }
    EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("layout\\notice_window.xml")));
    EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("audio/UI_Alert.wav")));
    EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(QStringLiteral("audio/UI_Click.wav")));
    for (int frame = 0; frame < 15; ++frame) {
        EXPECT_TRUE(Tolv_DuiLib::SkinSource::Current().Exists(
            QStringLiteral("img/loading/loading_%1.png").arg(frame, 2, 10, QLatin1Char('0'))));
    }
}

TEST(FormClassTableTest, SharedClassNamesAndSpellingsStay)
{
    using namespace FormClass;
    EXPECT_EQ(WindowClassName(kPolicyTipForm), WindowClassName(kPelvSwitchtipForm));
    EXPECT_EQ(WindowClassName(kTwoStepVerifyForm), WindowClassName(kLoginNoticeForm));
    EXPECT_EQ(LayoutFile(kWebviewForm), LayoutFile(kThirdPartyWebLoginForm));
    EXPECT_EQ(WindowClassName(kLoadingForm).toStdString(), "TOLV_LOADINF_FORM");
    EXPECT_EQ(LayoutFile(kGeneralQrcodeForm).toStdString(), "layout\\subscription_qrcode.xml");
}

TEST(LibraryConstantsTest, ShippedSettingsGiveTheMailSuffixesAndLinks)
{
    TolvConfig::LoadFrom(TOLV_SHIPPED_CONFIG);
    const std::array<std::string, 3> suffixes = TolvConstants::MailDomainSuffixes();
    EXPECT_EQ(suffixes[0], "@orlimar.test");
    EXPECT_EQ(suffixes[1], "@mail.orlimar.test");
    EXPECT_EQ(suffixes[2], "@vip.orlimar.test");
    for (const std::string &link :
         {TolvConstants::FindPasswordUrl(), TolvConstants::RegisterUrl(),
          TolvConstants::GamePortalUrl(), TolvConstants::AccountServiceUrl()}) {
        EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
    }
}

// Runs a bridge script in a page of fakes that records what reaches the native side.
class BridgePage
{
public:
    explicit BridgePage(const QString &script)
    {
        m_engine.evaluate(QStringLiteral(R"(
            var window = this;
            var record = [];
            var document = {
                createEvent: function () { return { initEvent: function (t) { this.type = t; } }; },
                dispatchEvent: function (e) { record.push("event:" + e.type); }
            };
            function mwsInvoke(text) { record.push("invoke:" + text); }
            function alert(text) { record.push("alert:" + text); }
            var sdk_config_template = { env: "test" };
            window.external = {
                CommonCloseWindow: function () { record.push("external:CommonCloseWindow"); },
                CommonOnUserLogin: function (a) { record.push("external:CommonOnUserLogin:" + a); },
                CommonOnVerify: function (a) { record.push("external:CommonOnVerify:" + a); },
                CommonOnRealnameVerify: function (a) {
                    record.push("external:CommonOnRealnameVerify:" + a);
                }
            };)"));
        const QJSValue result = m_engine.evaluate(script);
        m_error = result.isError() ? result.toString() : QString();
    }
    QString Error() const { return m_error; }
    // The records of one call.
    QString Run(const QString &call)
    {
        m_engine.evaluate(QStringLiteral("record = [];"));
        const QJSValue result = m_engine.evaluate(call);
        if (result.isError())
            return QStringLiteral("error: ") + result.toString();
        return m_engine.evaluate(QStringLiteral("record.join('|')")).toString();
    }

private:
    QJSEngine m_engine;
    QString m_error;
};

TEST(BridgeScriptTest, HelperScriptReachesTheNativeHandler)
{
    BridgePage page(QString::fromStdString(TolvConstants::HelperBridgeScript()));
    ASSERT_TRUE(page.Error().isEmpty()) << page.Error().toStdString();
    struct Case
    {
        const char *call;
        const char *record;
    };
    const Case cases[] = {
        {"OrlimarTolvJSBridge.Common.closeWindow()",
         R"(invoke:varsk_js_native_call:{"methodId":"closeWebView"})"},
        {"OrlimarTolvJSBridge.Common.openLinkInNativeBrowser('https://a.test/')",
         R"(invoke:varsk_js_native_call:{"methodId":"openBrowser","reqData":{"webURL":"https://a.test/"}})"},
        {"OrlimarTolvJSBridge.Common.onVerify({token: 't'})",
         R"(invoke:varsk_js_native_call:{"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"onVerify","user":{"token":"t"}}})"},
        {"OrlimarTolvJSBridge.Common.onUserLogin({id: 1})",
         R"(invoke:varsk_js_native_call:{"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"onUserLogin","user":{"id":1}}})"},
        {"OrlimarTolvJSBridge.Common.onRealnameVerify(1)",
         R"(invoke:varsk_js_native_call:{"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"onRealnameVerify","updated":1}})"},
        {"OrlimarTolvJSBridge.Common.clientLog({a: 'b'})",
         R"(invoke:varsk_js_native_call:{"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"client_log","body":{"a":"b"}}})"},
        {"VarskJSBridge.postMsgToNative({x: 1})", R"(invoke:varsk_js_native_call:{"x":1})"},
        // A failing native side is ignored.
        {"mwsInvoke = undefined; OrlimarTolvJSBridge.Common.closeWindow()", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(page.Run(QString::fromUtf8(c.call)).toStdString(), c.record);
    }
}

TEST(BridgeScriptTest, BrowserScriptAlertsOrCallsTheHost)
{
    const std::u16string script = TolvConstants::BrowserBridgeScript();
    EXPECT_EQ(script.rfind(u"/*{\"version_code\" : \"1.3.3\"}*/", 0), 0u);
    BridgePage page(QString::fromStdU16String(script));
    ASSERT_TRUE(page.Error().isEmpty()) << page.Error().toStdString();
    struct Case
    {
        const char *call;
        const char *record;
    };
    const Case cases[] = {
        {"OrlimarTolvJSBridge.Payment.onResult(1)", R"(alert:{"method":"onPayFinished","arg1":1})"},
        {"OrlimarTolvJSBridge.Payment.onRedirect('u')",
         R"(alert:{"method":"onPayRedirect","arg1":"u"})"},
        {"OrlimarTolvJSBridge.MobileCenter.onUserLogin('u')",
         R"(alert:{"method":"onPelvMobileLogin","arg1":"u"})"},
        {"OrlimarTolvJSBridge.RelatedAccount.onVerifyRelatedMoible(2)",
         R"(alert:{"method":"onVerifyRelatedMobile","arg1":2})"},
        {"OrlimarTolvJSBridge.Common.onReady()", R"(alert:{"method":"onReady"})"},
        {"OrlimarTolvJSBridge.Common.toast('hi')", "alert:hi"},
        {"OrlimarTolvJSBridge.Common.closeWindow()", "external:CommonCloseWindow"},
        {"OrlimarTolvJSBridge.Common.onVerify({token: 't'})",
         R"(external:CommonOnVerify:{"token":"t"})"},
        {"OrlimarTolvJSBridge.Common.onUserLogin({id: 1})", R"(external:CommonOnUserLogin:{"id":1})"},
        {"OrlimarTolvJSBridge.Common.onRealnameVerify(1)", "external:CommonOnRealnameVerify:1"},
        {"OrlimarTolvJSBridge.Common.getConfig({success: function (c) { record.push(c.env); }})",
         "test"},
        // A host without the external object: nothing happens.
        {"window.external = undefined; OrlimarTolvJSBridge.Common.closeWindow()", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(page.Run(QString::fromUtf8(c.call)).toStdString(), c.record);
    }
}

TEST(BridgeScriptTest, BothScriptsAnnounceTheBridge)
{
    for (const QString &script : {QString::fromStdString(TolvConstants::HelperBridgeScript()),
                                  QString::fromStdU16String(TolvConstants::BrowserBridgeScript())}) {
        BridgePage page{QString()};
        EXPECT_EQ(page.Run(script).toStdString(), "event:OrlimarTolvJSBridgeReady");
    }
}

} // namespace
