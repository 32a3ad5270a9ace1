#include "face_detect_impl.h"

#include "qlog.h"
#include "request_builders.h"
#include "text_convert.h"
#include "tolv_config.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_interface.h"
#include "tolv_request.h"
#include "trusted_pages.h"
#include "webview_support.h"

#include <json/value.h>

#include <QCoreApplication>
#include <QUrl>

#include <functional>

namespace {

constexpr char kFaceDetectSource[] = "impl\\face_detect_impl";

// The verify-self and failed-face pages always come from the production service: every
// occurrence of the test host in `url` is replaced by the production host.
std::string ToProductionHost(std::string url)
{
    const std::string test = TolvConfig::Value("tolv/face/testHost");
    const std::string production = TolvConfig::Value("tolv/face/productionHost");
    if (test.empty() || test == production)
        return url;
    for (std::size_t at = url.find(test); at != std::string::npos;
         at = url.find(test, at + production.size()))
        url.replace(at, test.size(), production);
    return url;
}

// Runs `task` on the UI thread; a refusal (the core has no UI thread) is logged.
void PostFaceTask(const char *what, std::function<void()> task)
{
    if (!CTolvImp::GetInstance().PostToUiThread(std::move(task)))
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__, "%s dropped: no UI thread", what);
}

std::string FaceMessageText(const Json::Value &object, const char *name)
{
    const Json::Value &member = object.isObject() ? object[name] : Json::Value::nullSingleton();
    return member.isString() ? member.asString() : std::string();
}

} // namespace

FaceDetectImpl &FaceDetectImpl::GetInstance()
{
    static FaceDetectImpl instance;
    return instance;
}

FaceDetectImpl::~FaceDetectImpl()
{
    // At the process's exit after the application: the windows are gone with it.
    if (!QCoreApplication::instance())
        static_cast<void>(m_webView.release());
}

void FaceDetectImpl::Enable()
{
    m_enabled = true;
}

bool FaceDetectImpl::StartDetect(const Request &request)
{
    if (!m_enabled) {
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__, "face detect not enable");
        return false;
    }
    if (m_state != kIdle || m_finishing) {
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__, "exist face detect");
        return false;
    }
    m_parent = request.parent;
    m_scene = request.scene;
    m_delegate = request.delegate;
    m_webView = std::make_unique<CWebViewController>();
    if (!m_webView->CreateWebView(m_parent, this)) {
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__, "webview init failed");
        m_webView.reset();
        return false;
    }
    m_resultCode = 1;
    m_message.clear();
    m_ticket.clear();
    ShowPage(kVerifySelfShown);
    return true;
}

void FaceDetectImpl::ShowPage(State state)
{
    SwitchState(state);
    Device device;
    std::string error;
    CTolvImp::GetInstance().GetDeviceInfo(device, error, false);
    User user;
    GetCurrentUser(user);
    const std::string url = ToProductionHost(
        state == kFailedFaceShown ? RequestRealnameFailedFacePage(device.id, user.token, m_scene)
                                  : RequestRealnameVerifySelfPage(device.id, user.token, m_scene));
    m_pageOrigin = TrustedPages::OriginOf(QUrl(QString::fromStdString(url))).toStdString();
    m_webView->OpenUrl(url, 0, 0);
}

void FaceDetectImpl::OnWebviewNotifyNative(const std::string &json, const std::string &origin)
{
    if (origin.empty() || origin != m_pageOrigin) {
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__,
                              "OnWebviewNotifyNative refused from origin=%s", origin.c_str());
        return;
    }
    Json::Value message;
    if (!ParseJson(json, message) || !message.isObject()) {
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__,
                              "OnWebviewNotifyNative invalid json_str=%s",
                              BridgeTextForLog(json).c_str());
        return;
    }
    const std::string method = FaceMessageText(message, "methodId");
    if (method != "face_detect") {
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__,
                              "OnWebviewNotifyNative invalid methodId=%s", method.c_str());
        return;
    }
    if (m_state == kFailedFaceShown) {
        ShowPage(kVerifySelfShown);
        return;
    }
    const Json::Value &body = message["body"];
    const std::string realname = FaceMessageText(body, "realname");
    const std::string idNum = FaceMessageText(body, "id_num");
    if (realname.empty() || idNum.empty()) {
        qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__,
                              "OnWebviewNotifyNative invalid params, json_str=%s",
                              MaskSensitiveFields(json).c_str());
        return;
    }
    AskGame(realname, idNum);
}

void FaceDetectImpl::AskGame(const std::string &realname, const std::string &id_num)
{
    SwitchState(kGameDetecting);
    PostForThisRun("face detect request", [this, realname, id_num] {
        if (m_webView)
            m_webView->CloseWindow();
        if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
            callback->onFaceDetectResult(realname.c_str(), id_num.c_str());
    });
}

void FaceDetectImpl::DetectFinish(int code, const std::string &message, const std::string &ticket)
{
    qbase::LogPrintHooked(8, kFaceDetectSource, __LINE__,
                          "FaceDetectFinish, code=%d, msg=%s, ticket=%s", code, message.c_str(),
                          std::string(ticket.size(), 'x').c_str());
    // Never inside the game's call, and after the verify-self window's close, which was posted
    // before the game was asked.
    PostFaceTask("FaceDetectFinish",
                 [this, code, message, ticket] { HandleFinish(code, message, ticket); });
}

void FaceDetectImpl::HandleFinish(int code, const std::string &message, const std::string &ticket)
{
    if (m_state != kGameDetecting || m_finishing) {
        qbase::LogPrintHooked(8, kFaceDetectSource, __LINE__,
                              "FaceDetectFinish ignored, current status %d", int(m_state));
        return;
    }
    if (code == 0 && !ticket.empty()) {
        m_resultCode = 0;
        m_message = message;
        m_ticket = ticket;
        Finish();
        return;
    }
    ShowPage(kFailedFaceShown);
}

void FaceDetectImpl::OnWebviewClose()
{
    if (m_state == kVerifySelfShown || m_state == kFailedFaceShown)
        Finish();
}

void FaceDetectImpl::Finish()
{
    if (m_finishing)
        return;
    m_finishing = true;
    PostForThisRun("face detect result", [this] {
        // The flow is idle before the delegate hears the result, which may start the next one.
        const int code = m_resultCode;
        const std::string message = std::move(m_message);
        const std::string ticket = std::move(m_ticket);
        m_webView.reset();
        m_resultCode = 1;
        m_message.clear();
        m_ticket.clear();
        SwitchState(kIdle);
        m_finishing = false;
        if (m_delegate)
            m_delegate->OnFaceDetectResult(code, message, ticket);
    });
}

void FaceDetectImpl::Release()
{
    ++m_run;
    m_webView.reset();
    m_delegate = nullptr;
    m_resultCode = 1;
    m_message.clear();
    m_ticket.clear();
    m_finishing = false;
    if (m_state != kIdle)
        SwitchState(kIdle);
}

void FaceDetectImpl::PostForThisRun(const char *what, std::function<void()> task)
{
    PostFaceTask(what, [this, run = m_run, task = std::move(task)] {
        if (run == m_run)
            task();
    });
}

void FaceDetectImpl::SwitchState(State state)
{
    qbase::LogPrintHooked(8, kFaceDetectSource, __LINE__,
                          "face detect current stauts switch %d to %d", int(m_state), int(state));
    m_state = state;
}
