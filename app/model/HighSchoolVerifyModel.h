// The student verification: asks the web API whether the signed-in player is verified as a
// student; when not, opens the verification page in a web window of its own with the bridge
// script and the server's patch script, closes it when the page asks, and reports the close
// (final check). Everything runs on the GUI thread; the window and the toasts come through hooks
// that the client installs at start-up.
//
// The scripts run, and bridge calls are taken, only while the window shows the verification
// page's origin (scheme, host, port); other bridge calls are logged and dropped.
#pragma once

#include "IWebViewWindow.h"
#include "Model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <mutex>

struct StudentVerifyResp;

class HighSchoolVerifyModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 39;
    static constexpr int kWindowWidth = 1200;
    static constexpr int kWindowHeight = 711;

    struct Hooks
    {
        // A new window without parent loading the address (null: none can be opened).
        std::function<IWebViewWindow *(const QString &url)> createWindow;
        // The client's toast (1 success, 2 warning).
        std::function<void(int kind, const QString &text)> toast;
    };
    static void setHooks(Hooks hooks);

    void init() override;
    void uninit() override {}

    // 0 asks for the current state, 1 reports that the verification window was closed.
    void studentVerify(int finalCheck);
    bool respHasError(const StudentVerifyResp &reply);
    void toastErrMsg(const QString &text);
    void openInner(const QString &verifyPageUrl, const QString &jsPatchContent);
    void callJSCode(qint64 frameId);

    // The open verification window; null when none is open.
    IWebViewWindow *window() const;

signals:
    void sigStudentVerify(bool isOk, int verifyStatus, QString verifyPageUrl, QString jsPatchUrl,
                          QString jsPatchContent, QString errMsg);
    void sigClearCookies();

public slots:
    void onStudentVerify(bool isOk, int verifyStatus, QString verifyPageUrl, QString jsPatchUrl,
                         QString jsPatchContent, QString errMsg);
    void onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void onJSResult(QString title, QString content);
    void onInvokeMethod(int browserId, qint64 frameId, QString method, QVariantList arguments);

private:
    void onWindowClosed();
    // The window shows the verification page's origin.
    bool showsVerifyPage() const;

    mutable std::mutex m_mutex; // the window member
    QPointer<IWebViewWindow> m_window;
    QString m_patchScript;
    QUrl m_verifyPage;
};
