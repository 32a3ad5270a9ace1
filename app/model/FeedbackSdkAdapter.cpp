/*
 * Carries page requests to the feedback core on a one-thread pool and brings the answers back to
 * the GUI thread. A page's message enters through dispatchOnWorker, whose task calls the core
 * under m_taskMutex; the core then asks for a token, log files or a script run through the
 * callbacks that initSdk installs, so initSdk has to come first. The token callback blocks the
 * worker on a future that a GUI-thread request fills. The view and its calls are used on the GUI
 * thread alone and need no lock.
 */
#include "FeedbackSdkAdapter.h"

#include "FeedbackHttp.h"
#include "FeedbackLogger.h"
#include "LogMask.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "ServiceSettings.h"
#include "SystemInfo.h"
#include "UserResp.h"
#include "utils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QSysInfo>

#include <spdlog/spdlog.h>

#include <exception>
#include <future>
#include <memory>

FeedbackSdkAdapter &FeedbackSdkAdapter::instance()
{
    // A function-local static is built on the first call, and only once even when several threads
    // call together.
    static FeedbackSdkAdapter adapter;
    return adapter;
}

FeedbackSdkAdapter::FeedbackSdkAdapter()
{
    // With a single thread the pool runs the tasks one after another, in the order they were
    // started.
    m_worker.setMaxThreadCount(1);
}

void FeedbackSdkAdapter::initSdk()
{
    // The flag is set at the end under this same lock, so a second caller waits for a
    // configuration in progress and then returns.
    std::lock_guard<std::mutex> lock(m_initMutex);
    if (m_initialised)
        return;
    SPDLOG_INFO("[feedback-sdk] Initializing Feedback SDK...");
    auto &sdk = feedback::FeedbackSdk::Instance();
    sdk.InitDefaultInfo();
    sdk.SetHeader("js_env", "fb_windows_4");
    sdk.SetHeader("App-Version-Code", Util::clientVersionTag().toStdString());
    sdk.SetHeader("System-Type", "pc");
    sdk.SetHeader("System-Version", QSysInfo::kernelVersion().toStdString());
    feedback::FeedbackHttp::SetCaFile(
        ServiceSettings::text(QStringLiteral("service/caFile")).toStdString());
    sdk.tokenProvider = [this] { return syncGetFeedbackToken(); };
    sdk.scriptExecutor = [this](const std::string &code) { executeJsOnUI(code); };
    sdk.uploadFilesProvider = [this] { return getUploadFiles(); };

    auto &logger = feedback::FeedbackLogger::Instance();
    logger.output = feedback::FB_CALLBACK;
    logger.minLevel = feedback::FB_DEBUG;
    // The line is an argument and not the format text, so braces inside it are printed as they
    // are.
    logger.callback = [](const std::string &line) { SPDLOG_INFO("{}", line); };

    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        sdk.SetHeader("FB-ClientPreferLang",
                      Util::webLanguage(repository->language().toStdString()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        sdk.SetScreenSize(screen->geometry().width(), screen->geometry().height());

    sdk.SetExtraInfo("cpu_type", Util::getCpuArch().architecture.toStdString());
    QStringList gpus;
    for (const Util::GpuAdapterInfo &gpu : Util::getGpuNames())
        gpus << gpu.name;
    sdk.SetExtraInfo("gpu_types", gpus.join(QStringLiteral(", ")).toStdString());
    sdk.SetExtraInfo("sys_memory_total", std::to_string(Util::getMemoryStatus().totalMB));
    sdk.SetExtraInfo("os_ver", Util::getOsVersion().toStdString());

    m_initialised = true;
    SPDLOG_INFO("[feedback-sdk] Feedback SDK initialized.");
}

void FeedbackSdkAdapter::setCefView(QObject *view, ViewCalls calls)
{
    SPDLOG_INFO("[feedback-sdk] setCefView");
    m_view = view;
    m_viewCalls = std::move(calls);
}

void FeedbackSdkAdapter::clearCefView()
{
    SPDLOG_INFO("[feedback-sdk] clearCefView");
    m_view = nullptr;
    m_viewCalls = {};
    m_frameId = 0;
}

QObject *FeedbackSdkAdapter::cefView() const
{
    return m_view;
}

void FeedbackSdkAdapter::runTask(std::function<void()> task)
{
    m_worker.start(std::move(task));
}

QString FeedbackSdkAdapter::buildUrl(int page, const Params &params)
{
    SPDLOG_INFO("[feedback-sdk] BuildUrl on worker thread");
    // Errors end here as an empty address, because an exception that leaves a pool task ends the
    // process. Their text passes maskReply before it is logged.
    try {
        return QString::fromStdString(feedback::FeedbackSdk::Instance().BuildUrl(page, params));
    } catch (const std::exception &error) {
        SPDLOG_ERROR("[feedback-sdk] BuildUrl exception: {}", maskReply(error.what()));
    } catch (...) {
        SPDLOG_ERROR("[feedback-sdk] BuildUrl unknown exception");
    }
    return {};
}

void FeedbackSdkAdapter::buildUrlAsync(int page, std::function<void(QString url)> callback,
                                       Params params)
{
    SPDLOG_INFO("[feedback-sdk] buildUrlAsync called");
    runTask([this, page, callback = std::move(callback), params = std::move(params)]() mutable {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        const QString url = buildUrl(page, params);
        // Posted while the lock is held, so that the answer precedes the next task's.
        Runner::runInMainThread([this, callback = std::move(callback), url] {
            // The view is checked here, on the GUI thread, since it may have been unbound while
            // the task ran. adjusted cuts the address down to its origin; an empty address adds
            // none.
            if (!url.isEmpty() && m_view && m_viewCalls.addTrustedOrigin)
                m_viewCalls.addTrustedOrigin(QUrl(url).adjusted(QUrl::RemovePath |
                                                                QUrl::RemoveQuery |
                                                                QUrl::RemoveFragment));
            if (callback)
                callback(url);
        });
    });
}

void FeedbackSdkAdapter::dispatchOnWorker(std::string message)
{
    SPDLOG_INFO("[feedback-sdk] dispatchOnWorker, json length: {}", message.size());
    runTask([this, message = std::move(message)] {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        SPDLOG_INFO("[feedback-sdk] DispatchJS on worker thread");
        try {
            feedback::FeedbackSdk::Instance().DispatchJS(message);
        } catch (const std::exception &error) {
            SPDLOG_ERROR("[feedback-sdk] DispatchJS exception: {}", maskReply(error.what()));
        } catch (...) {
            SPDLOG_ERROR("[feedback-sdk] DispatchJS unknown exception");
        }
        // Also reached after a failed dispatch, since both handlers fall through to it. It stays
        // under the task lock, which guards m_logs against setLogPacker.
        m_logs.cleanUp();
    });
}

void FeedbackSdkAdapter::executeJsOnUI(std::string code)
{
    Runner::runInMainThread([this, code = QString::fromStdString(code)] {
        // Tested when the script is about to run, not when it was handed over: the view may be
        // gone by then, and the QPointer reads null once it is destroyed.
        if (!m_view || !m_viewCalls.runScript) {
            SPDLOG_WARN("[feedback-sdk] ExecuteJS called but CefView is null");
            return;
        }
        SPDLOG_INFO("[feedback-sdk] ExecuteJS on UI thread, code length: {}",
                    code.toUtf8().size());
        m_viewCalls.runScript(m_frameId, code);
    });
}

std::string FeedbackSdkAdapter::syncGetFeedbackToken()
{
    SPDLOG_INFO("[feedback-sdk] syncGetFeedbackToken called");
    // The completion shares the promise because it may answer after the wait below has run out; it
    // then still writes to a living object, and the late token is dropped.
    auto slot = std::make_shared<std::promise<std::string>>();
    std::future<std::string> token = slot->get_future();
    Runner::runInMainThread([slot] {
        LogicRequest().getFeedbackToken([slot](FeedbackTokenResp response) {
            if (response.ok && !response.data.token.empty()) {
                SPDLOG_INFO("[feedback-sdk] Got feedback token via CommonRequest");
                slot->set_value(response.data.token);
            } else {
                SPDLOG_WARN("[feedback-sdk] getFeedbackToken failed, code: {}, msg: {}",
                            response.code, response.msg);
                slot->set_value({});
            }
        });
    });
    // This blocks the calling thread while the GUI thread starts the request, which is why the GUI
    // thread must not be the one waiting.
    if (token.wait_for(std::chrono::milliseconds(m_tokenWaitMs.load())) !=
        std::future_status::ready) {
        SPDLOG_ERROR("[feedback-sdk] syncGetFeedbackToken timeout (10s)");
        return {};
    }
    return token.get();
}

std::vector<feedback::FBFile> FeedbackSdkAdapter::getUploadFiles()
{
    // Without a repository model collect receives null and gathers the client's own log only.
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return m_logs.collect(repository.get());
}

void FeedbackSdkAdapter::setLogPacker(FeedbackLogCollection::Packer packer)
{
    // Waits for a running task, because collect uses the packer while that task holds this lock.
    std::lock_guard<std::mutex> lock(m_taskMutex);
    m_logs.setPacker(std::move(packer));
}

bool FeedbackSdkAdapter::clearToken()
{
    SPDLOG_INFO("[feedback-sdk] clearToken");
    runTask([this] {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        feedback::FeedbackSdk::Instance().ClearToken();
    });
    // True means that the clearing was handed over, not that it has happened; tasks queued earlier
    // run before it.
    return true;
}

void FeedbackSdkAdapter::waitForWorker()
{
    m_worker.waitForDone();
}

void FeedbackSdkAdapter::setTokenWait(std::chrono::milliseconds wait)
{
    // The value is read when a wait begins, so a change leaves a wait already running as it is.
    m_tokenWaitMs = wait.count();
}
