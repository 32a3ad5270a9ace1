#include "HighSchoolVerifyModel.h"

#include "IpcModel.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "ReplyParsing.h"
#include "UserResp.h"
#include "WeakSelf.h"
#include "WebAddress.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <spdlog/spdlog.h>

namespace {

constexpr int kNotVerified = 0;
constexpr int kVerifiedInSchool = 1;
constexpr int kVerifiedNotInSchool = 2;
constexpr int kToastSuccess = 1;
constexpr int kToastWarning = 2;
constexpr int kVerifyPageGameId = 52;

// Routes the verification page's messages to the account SDK's bridge object to the client's own
// bridge, once the page has loaded.
const char kBridgeScript[] =
    "window.addEventListener('load', function () {"
    "  setTimeout(function () {"
    "    window.VarskJSBridge = {};"
    "    window.VarskJSBridge.postMsgToNative = function (params) {"
    "      window.CallBridge.invokeMethod('childControl', params);"
    "    };"
    "  }, 200);"
    "});";

HighSchoolVerifyModel::Hooks &hooks()
{
    static HighSchoolVerifyModel::Hooks installed;
    return installed;
}

QString translated(const char *key)
{
    return QCoreApplication::translate("KIV", key);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.isValid() && b.isValid() && a.scheme() == b.scheme() && a.host() == b.host()
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// The bridge call's first argument as a JSON object (a map from the channel, or JSON text).
QJsonObject argumentObject(const QVariant &argument)
{
    if (argument.canConvert<QVariantMap>() && argument.type() != QVariant::String)
        return QJsonObject::fromVariantMap(argument.toMap());
    return replyparsing::parseDocument(argument.toString().toUtf8()).object();
}

} // namespace

void HighSchoolVerifyModel::setHooks(Hooks newHooks)
{
    hooks() = std::move(newHooks);
}

void HighSchoolVerifyModel::init()
{
    connect(this, &HighSchoolVerifyModel::sigStudentVerify, this,
            &HighSchoolVerifyModel::onStudentVerify);
}

IWebViewWindow *HighSchoolVerifyModel::window() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_window.data();
}

void HighSchoolVerifyModel::studentVerify(int finalCheck)
{
    SPDLOG_INFO("[gx] trigger student verify");
    LogicRequest().getGameExtendU26StudentVerify(
        finalCheck, [weak = weakSelf(this), finalCheck](StudentVerifyResp reply) {
            const auto self = weak.lock();
            if (!self || finalCheck == 1)
                return;
            if (self->respHasError(reply)) {
                emit self->sigStudentVerify(false, 0, QString(), QString(), QString(),
                                            QString::fromStdString(reply.msg));
                return;
            }
            emit self->sigStudentVerify(true, reply.data.verify_status,
                                        QString::fromStdString(reply.data.verify_page_url),
                                        QString::fromStdString(reply.data.js_patch_url),
                                        QString::fromStdString(reply.data.js_patch_content),
                                        QString());
        });
}

bool HighSchoolVerifyModel::respHasError(const StudentVerifyResp &reply)
{
    if (reply.ok) {
        if (reply.code == 200)
            return false;
        toastErrMsg(QString::fromStdString(reply.msg));
        return true;
    }
    if (reply.code == kTransportCannotResolve) {
        SPDLOG_INFO("Http request error.");
        return RespModel::respHasError(reply, kModelId);
    }
    return true;
}

void HighSchoolVerifyModel::toastErrMsg(const QString &text)
{
    SPDLOG_ERROR("[gx] student verify failure, something may by wrong {}", text.toStdString());
    if (hooks().toast)
        hooks().toast(kToastWarning, text);
}

void HighSchoolVerifyModel::onStudentVerify(bool isOk, int verifyStatus, QString verifyPageUrl,
                                            QString, QString jsPatchContent, QString)
{
    if (!isOk)
        return;
    switch (verifyStatus) {
    case kNotVerified:
        SPDLOG_INFO("[gx] not verified, open native browser to verify");
        m_patchScript = jsPatchContent;
        openInner(verifyPageUrl, jsPatchContent);
        break;
    case kVerifiedInSchool:
        SPDLOG_INFO("[gx] is verified, in school");
        if (hooks().toast)
            hooks().toast(kToastSuccess, translated(QT_TRANSLATE_NOOP(
                                             "KIV", "higher_education_credentials_verified")));
        break;
    case kVerifiedNotInSchool:
        SPDLOG_INFO("[gx] is verified, not in school");
        break;
    default:
        break;
    }
}

void HighSchoolVerifyModel::openInner(const QString &verifyPageUrl, const QString &)
{
    // The page's origin receives the bridge and the player's student data: it must be https.
    const QUrl page(verifyPageUrl, QUrl::StrictMode);
    if (!Util::isWebAddress(page) || page.scheme() != QLatin1String("https")) {
        SPDLOG_ERROR("[gx] verification page refused: not an https address");
        return;
    }
    m_verifyPage = page;
    IWebViewWindow *window = this->window();
    if (window) {
        window->setUrl(verifyPageUrl);
    } else {
        emit sigClearCookies();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_window = hooks().createWindow ? hooks().createWindow(verifyPageUrl) : nullptr;
            window = m_window.data();
        }
        if (!window) {
            SPDLOG_ERROR("[gx] no web window can be opened for the verification page");
            return;
        }
        window->setTitle(translated(QT_TRANSLATE_NOOP("KIV", "university_confirm")));
        window->setViewFlag(false);
        connect(window, &IWebViewWindow::loadStart, this, &HighSchoolVerifyModel::onLoadStart);
        connect(window, &IWebViewWindow::loadEnd, this, &HighSchoolVerifyModel::onLoadEnd);
        connect(window, &IWebViewWindow::sigJSResult, this, &HighSchoolVerifyModel::onJSResult);
        connect(window, &IWebViewWindow::sigInvokeMethod, this,
                &HighSchoolVerifyModel::onInvokeMethod);
        connect(window, &IWebViewWindow::closed, this, &HighSchoolVerifyModel::onWindowClosed);
    }
    window->resize(kWindowWidth, kWindowHeight);
    window->showCenteredOnCursorScreen();
}

void HighSchoolVerifyModel::onWindowClosed()
{
    SPDLOG_INFO("[gx] will close student verify window, trigger end studeng verify");
    studentVerify(1);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        m_window->deleteLater();
    }
    m_window = nullptr;
}

bool HighSchoolVerifyModel::showsVerifyPage() const
{
    const IWebViewWindow *window = this->window();
    return window && sameOrigin(window->currentUrl(), m_verifyPage);
}

void HighSchoolVerifyModel::callJSCode(qint64 frameId)
{
    IWebViewWindow *window = this->window();
    if (!window || !showsVerifyPage())
        return;
    const bool handed = window->executeJavascriptWithResult(
        frameId, QString::fromLatin1(kBridgeScript), QString(), QString(QChar(0x0402)));
    SPDLOG_INFO("[gx] js inject childControl ret {}", handed);
}

void HighSchoolVerifyModel::onLoadStart(int, qint64 frameId, bool, int)
{
    callJSCode(frameId);
}

void HighSchoolVerifyModel::onLoadEnd(int, qint64 frameId, bool, int)
{
    IWebViewWindow *window = this->window();
    if (!window || !showsVerifyPage())
        return;
    const bool handed = window->executeJavascriptWithResult(
        frameId, m_patchScript, QString(), QDateTime::currentDateTime().toString());
    SPDLOG_INFO("[gx] js inject ret {}", handed);
}

void HighSchoolVerifyModel::onJSResult(QString title, QString content)
{
    SPDLOG_INFO("[gx] js execute result title: {}, content: {}", title.toStdString(),
                content.toStdString());
}

void HighSchoolVerifyModel::onInvokeMethod(int, qint64, QString method, QVariantList arguments)
{
    if (!showsVerifyPage()) {
        SPDLOG_WARN("[gx] {}: dropped, the window does not show the verification page",
                    method.toStdString());
        return;
    }
    if (method != QLatin1String("childControl")) {
        SPDLOG_WARN("[gx] {}: received", method.toStdString());
        return;
    }
    if (arguments.isEmpty())
        return;
    const QJsonObject argument = argumentObject(arguments.first());
    if (argument.value(QStringLiteral("methodId")).toString() != QLatin1String("closeWebView"))
        return;
    SPDLOG_INFO("[gx] childControl: close webview.");
    if (IWebViewWindow *window = this->window())
        window->close();
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        emit ipc->sigSimulateUIFromCommand(kVerifyPageGameId, false, 0);
}
