// The feedback adapter between the feedback pages and the feedback service's kit: this holds the
// process-wide instance and the hand-over of a page's message to the adapter's worker thread; the
// in-app feedback brings the rest.
#pragma once

#include <QThreadPool>

#include <string>

class FeedbackSdkAdapter
{
public:
    static FeedbackSdkAdapter &instance();

    // Hands a feedback page's message to the adapter's one worker thread, in the order given.
    // The message is logged by its size only: pages pass tokens in it.
    void dispatchOnWorker(std::string message);

    // Returns once every message handed over so far has been handled.
    void waitForWorker();

private:
    FeedbackSdkAdapter();

    QThreadPool m_worker;
};
