// The adapter between the feedback pages and the feedback core (FeedbackSdk): it configures the
// core once with the client's device and version values, supplies its token, script and upload
// callbacks, binds the web view that shows the feedback page and runs every core operation that
// may block (addresses, page requests, token fetch, log packing, uploads) on a thread of its own,
// one task at a time in arrival order, so that no thread of the global pool ever waits on a
// feedback task. Answers to the page and to callers come back on the GUI thread.
#pragma once

#include "FeedbackLogCollection.h"
#include "FeedbackSdk.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class FeedbackSdkAdapter
{
public:
    using Params = std::map<std::string, std::string>;

    // What the adapter asks of the bound web view; the dialog, which knows the view's class,
    // hands them over with the view.
    struct ViewCalls
    {
        std::function<void(qint64 frameId, const QString &code)> runScript;
        std::function<void(const QUrl &origin)> addTrustedOrigin;
    };

    static FeedbackSdkAdapter &instance();

    // Configures the core once (GUI thread); later calls do nothing.
    void initSdk();

    // Binds the web view that shows the feedback pages; unbinds it. GUI thread only, no lock:
    // a task may hold the task lock for minutes. A view destroyed while bound counts as unbound.
    void setCefView(QObject *view, ViewCalls calls = {});
    void clearCefView();
    QObject *cefView() const;

    // Builds the address on the adapter's thread and calls `callback` with it on the GUI thread,
    // also with an empty address after a failure. The origin of a built address is trusted by
    // the bound view before the callback runs.
    void buildUrlAsync(int page, std::function<void(QString url)> callback, Params params);

    // Hands a feedback page's request to the adapter's thread. It is logged by its size only:
    // pages pass tokens in it.
    void dispatchOnWorker(std::string message);
    // Runs `code` in the bound view on the GUI thread; dropped with a warning without a view.
    void executeJsOnUI(std::string code);
    // The token road: asks the web API on the GUI thread and waits for the answer (10 s at
    // most). Empty on failure. Never on the GUI thread.
    std::string syncGetFeedbackToken();
    // The log archives a page asked for (inside a page task).
    std::vector<feedback::FBFile> getUploadFiles();
    // Forgets the core's token on the adapter's thread.
    bool clearToken();

    // Returns once every task handed over so far has run.
    void waitForWorker();
    // How long the token road waits (tests shorten it).
    void setTokenWait(std::chrono::milliseconds wait);
    // Replaces the packing of the log archives (tests, for its failure).
    void setLogPacker(FeedbackLogCollection::Packer packer);

private:
    FeedbackSdkAdapter();
    void runTask(std::function<void()> task);
    QString buildUrl(int page, const Params &params);

    std::mutex m_initMutex;
    bool m_initialised = false;
    // Held by each task around its use of the core.
    std::mutex m_taskMutex;
    // Used by page tasks only.
    FeedbackLogCollection m_logs;
    // GUI thread only.
    QPointer<QObject> m_view;
    ViewCalls m_viewCalls;
    qint64 m_frameId = 0;
    std::atomic<long long> m_tokenWaitMs{10000};
    QThreadPool m_worker;
};
