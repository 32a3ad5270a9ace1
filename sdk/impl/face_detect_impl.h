// The face verification flow: the service's verify-self page in a web view, the game's own face
// detection for the name and ID number the page sends (slot 26), and the game's answer
// (FaceDetectFinish) handed to whoever started it, or the failed-face page from which the player
// tries again. One verification at a time; everything runs on the UI thread.
#pragma once

#include "webview_controller.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FaceDetectImpl : public CWebViewController::Delegate
{
public:
    class Delegate
    {
    public:
        // The flow's result on the UI thread: code (0 success, 1 otherwise), message, ticket.
        virtual void OnFaceDetectResult(int code, const std::string &message,
                                        const std::string &ticket)
            = 0;

    protected:
        ~Delegate() = default;
    };

    struct Request
    {
        std::uintptr_t parent = 0;
        std::string scene;
        Delegate *delegate = nullptr;
    };

    // The states of one verification.
    enum State { kIdle = 0, kVerifySelfShown = 1, kGameDetecting = 2, kFailedFaceShown = 3 };

    static FaceDetectImpl &GetInstance();

    // Behind FaceDetectEnable: the game can detect faces; never cleared.
    void Enable();
    bool IsEnabled() const { return m_enabled; }
    // False, logged, when not enabled ("face detect not enable"), while a verification runs
    // ("exist face detect") or when the web view cannot be made ("webview init failed");
    // otherwise the verify-self page opens over `request.parent`.
    bool StartDetect(const Request &request);
    // Behind FaceDetectFinish, from any thread: logged with the ticket written as "x"s, then
    // handled on the UI thread in a task of its own. While the game detects, code 0 with a ticket
    // ends the verification with that result, anything else opens the failed-face page; in the
    // other states the answer is logged and ignored.
    void DetectFinish(int code, const std::string &message, const std::string &ticket);
    // Behind the core's release, on the UI thread: a running verification ends without a result
    // (its web view goes, the tasks it posted do nothing) and the delegate is forgotten, since the
    // starter may not outlive the release.
    void Release();

    // CWebViewController::Delegate. Page messages count only from the origin of the page the
    // flow opened.
    void OnWebviewNotifyNative(const std::string &json, const std::string &origin) override;
    void OnWebviewClose() override;

private:
    FaceDetectImpl() = default;
    ~FaceDetectImpl() override;

    void HandleFinish(int code, const std::string &message, const std::string &ticket);
    // Builds the page's address for the kept scene and opens it in the web view.
    void ShowPage(State state);
    void AskGame(const std::string &realname, const std::string &id_num);
    // Reports the result to the delegate in a posted task, then forgets the verification.
    void Finish();
    void SwitchState(State state);
    // Runs `task` on the UI thread unless the verification it belongs to has ended by a release.
    void PostForThisRun(const char *what, std::function<void()> task);

    bool m_enabled = false;
    std::uintptr_t m_parent = 0;
    std::string m_scene;
    Delegate *m_delegate = nullptr;
    std::unique_ptr<CWebViewController> m_webView;
    std::string m_pageOrigin; // of the page opened last
    int m_resultCode = 1;
    std::string m_message;
    std::string m_ticket;
    State m_state = kIdle;
    bool m_finishing = false; // a finish is posted and has not run yet
    unsigned m_run = 0;       // counts the releases: a task of an earlier run does nothing
};
