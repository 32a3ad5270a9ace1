// GeneralQrcodeForm: a small modal window that shows a QR code for a phone app and waits for the
// service's outcome. It knows nothing of what the code is for: the opener hands it a function that
// asks for a new code (image address and id) and one that asks for a code's state, both run on the
// form net thread, plus the app's icon and a description. It polls every 2 seconds and closes with
// a result code and the last message, which the opener reads as it closes.
#pragma once

// The base form's shadow needs the widget type complete.
#include <QWidget>

#include "base_form.h"

#include <atomic>
#include <functional>
#include <string>

class GeneralQrcodeForm : public BaseForm
{
public:
    enum QrcodeStatus { kNothingNew = 0, kScanned = 1, kSucceeded = 2, kFailed = 3, kError = 4,
                        kExpired = 5 };
    enum Result { kResultSucceeded = 0, kResultClosed = 1, kResultFailed = 2 };
    static constexpr UINT kPollTimer = 100;
    static constexpr int kPollMs = 2000;

    struct Config
    {
        // True when a code was obtained: its image address, its id and the service's message.
        std::function<bool(std::string &url, std::string &uid, std::string &message)> apply;
        // Whether polling goes on; the code's state and the service's message.
        std::function<bool(std::string uid, QrcodeStatus &status, std::string &message)> poll;
        std::u16string icon;
        std::u16string description;
    };

    explicit GeneralQrcodeForm(Config config);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void OnNetImageLoaded(CControlUI *control, bool success) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    std::string GetMessage() const { return m_message; }
    int GetResult() const { return m_result; }
    // Whether a poll is queued or running (any thread).
    bool IsPollBusy() const { return m_pollBusy.load(); }

private:
    struct Outcome
    {
        std::string uid;
        bool goOn = false;
        std::string message;
        QrcodeStatus status = kNothingNew;
    };

    void Refresh();
    void Apply();                       // form net thread
    void Poll(const std::string &uid);  // form net thread
    void OnOutcome(const Outcome &outcome);
    void SetDescription(const QString &text);
    void Finish(int result);

    std::string m_uid;       // UI thread: the code on screen; empty while one is fetched
    std::string m_message = "内部错误"; // UI thread
    const Config m_config;
    std::atomic<bool> m_pollBusy{false};
    int m_result = kResultClosed;
    QString m_imageName; // UI thread: the name the code's image is fetched under
    CControlUI *m_image = nullptr;
    CControlUI *m_loading = nullptr;
    CControlUI *m_refresh = nullptr;
    CControlUI *m_icon = nullptr;
    CControlUI *m_description = nullptr;
};
