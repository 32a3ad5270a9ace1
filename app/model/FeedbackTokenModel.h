// The in-app feedback token model: it starts the feedback adapter, clears the adapter's token
// when the player signs out, fetches tokens for the feedback pages of the system browser and
// carries the signals that ask for a feedback window.
#pragma once

#include "Model.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class FeedbackTokenModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 12;

    void init() override;
    void uninit() override {}

    // Asks the web API for a feedback token (the signed-in or the guest one) and answers with
    // sigGetFeedbackToken, whose token is empty when the request failed; a server name that did
    // not resolve also gives MiscModel::sigNetworkError first.
    void getFeedbackUpdateToken();
    // The same request; its token (empty on failure) then opens the feedback list
    // (sigGotoFeedbackList).
    void gotoFeedbacklist();

signals:
    void sigGetFeedbackToken(QByteArray token);
    void sigGotoFeedbackList(QByteArray token);
    void sigGotoFeedDownloadError(QByteArray token, int code);
    // Asks the main window to show the feedback page `url` for the game in a web window.
    void sigShowFeedBackWindow(int gameId, QString url);

private:
    // Asks for the token and hands it to `done` while the model exists.
    void requestToken(void (FeedbackTokenModel::*done)(QByteArray token));
};
