// The windows and dialogs that pages ask the main window for. They live in a dialog library above
// the main window's, so the main window opens them through the opener the client installs at
// start (Installed<WebWindowOpener>); the base opens nothing.
#pragma once

#include <QString>
#include <QVariant>

class WebWindowOpener
{
public:
    virtual ~WebWindowOpener() = default;
    // FeedbackTokenModel::sigShowFeedBackWindow: the feedback page of the game in a web window.
    virtual void showFeedbackWindow(int /*gameId*/, const QString & /*url*/) {}
    // "openPictureByWindow": the media viewer on the picture page.
    virtual void openPictureViewer(const QString & /*url*/) {}
    // "openVideoByWindow": the media viewer on the video page, full screen when new.
    virtual void openVideoViewer(const QString & /*url*/) {}
    // "exitMediaWindowFullScreen": a visible viewer toggles full screen.
    virtual void toggleViewerFullScreen() {}
    // "callDialog": a confirmation panel over `parent` (the main window).
    virtual void showDialogFromWeb(const QVariant & /*params*/, QWidget * /*parent*/) {}
};
