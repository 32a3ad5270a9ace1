// The client's opener of the web windows and dialogs that pages ask for: at most one feedback
// window, one media viewer and one web dialog at a time, each reused or replaced as asked and
// forgotten when it closes.
#pragma once

#include "WebWindowOpener.h"

#include <QPointer>
#include <QSize>

class BackButtonWebViewWindow;
class KivFloatWidget;
class MultiMediaDialogFromWeb;

class WebWindows : public WebWindowOpener
{
public:
    static constexpr QSize kFeedbackSize{1100, 421};

    ~WebWindows() override;

    void showFeedbackWindow(int gameId, const QString &url) override;
    void openPictureViewer(const QString &url) override;
    void openVideoViewer(const QString &url) override;
    void toggleViewerFullScreen() override;
    void showDialogFromWeb(const QVariant &params, QWidget *parent) override;

    BackButtonWebViewWindow *feedbackWindow() const;
    MultiMediaDialogFromWeb *viewer() const;
    KivFloatWidget *dialog() const;

private:
    MultiMediaDialogFromWeb *newViewer(const QString &url);

    QPointer<BackButtonWebViewWindow> m_feedback;
    QPointer<MultiMediaDialogFromWeb> m_viewer;
    QPointer<KivFloatWidget> m_dialog;
};
