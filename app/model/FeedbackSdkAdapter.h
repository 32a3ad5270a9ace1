// The feedback adapter between the feedback pages and the feedback service's kit: the process-wide
// instance, the hand-over of a page's message to the adapter's worker thread, the web view bound
// to the feedback pages and the building of the pages' addresses. The in-app feedback brings the
// kit's own address builder; until it is installed every address comes back empty, and the
// callers fall back to the environment's feedback page.
#pragma once

#include <QPointer>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <mutex>
#include <string>

class FeedbackSdkAdapter
{
public:
    using Params = std::map<std::string, std::string>;
    // Builds the address of `page` (0: the main feedback form) with `params`; may throw.
    using UrlBuilder = std::function<QString(int page, const Params &params)>;

    static FeedbackSdkAdapter &instance();

    // Hands a feedback page's message to the adapter's one worker thread, in the order given.
    // The message is logged by its size only: pages pass tokens in it.
    void dispatchOnWorker(std::string message);

    // Returns once every message handed over so far has been handled.
    void waitForWorker();

    // Binds the web view that shows the feedback pages and receives their calls; unbinds it.
    // A view that is destroyed while bound counts as unbound.
    void setCefView(QObject *view);
    void clearCefView();
    QObject *cefView() const;

    // Builds the address on the thread pool, under the adapter's lock, and calls `callback` with
    // it on the GUI thread. A builder that throws gives an empty address and an error line.
    void buildUrlAsync(int page, std::function<void(QString url)> callback, Params params);

    // Replaces the address builder (the kit's, or a test's); an empty one builds empty addresses.
    void setUrlBuilder(UrlBuilder builder);

private:
    FeedbackSdkAdapter();

    QThreadPool m_worker;
    mutable std::mutex m_mutex;
    QPointer<QObject> m_view;
    UrlBuilder m_builder;
};
