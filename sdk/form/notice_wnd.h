// The library's notice pop-up: a title, a message that may hold links, up to two buttons
// ("cancel" and "ok") and a close button, built on the kit's own window base from
// "layout\notice_window.xml" of the skin. It plays the alert sound when it opens. The result is
// 8 until a button sets it (7 "cancel", 6 "ok"); the close code is 1, 7 or 6, which ends a modal
// loop with that code.
#pragma once

#include "window_impl_base.h"

#include <functional>
#include <memory>

// Title, message, cancel text, ok text. An empty title or button text hides its control; an
// empty message keeps the layout's text.
struct NoticeTexts
{
    QString title;
    QString message;
    QString cancel;
    QString ok;
};

// Plays the alert sound on "windowinit", then passes the notification to the kit's table.
class AudioAlertForm : public Tolv_DuiLib::WindowImplBase
{
public:
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
};

class CNoticeWnd : public AudioAlertForm
{
public:
    using LinkCallback = std::function<void(Tolv_DuiLib::TNotifyUI &)>;
    using ResultCallback = std::function<void(int)>;
    enum Result { kNoChoice = 8, kCancel = 7, kOk = 6, kClosed = 1 };

    CNoticeWnd(NoticeTexts texts, LinkCallback onLink, ResultCallback onResult);

    QString GetWindowClassName() const override { return QStringLiteral("CTolvNoticeWnd"); }
    QString GetSkinFile() override { return QStringLiteral("layout\\notice_window.xml"); }
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnClick(Tolv_DuiLib::TNotifyUI &msg) override;
    // Reports the result to the result callback, then deletes the object when auto-delete is set.
    void OnFinalMessage(Tolv_DuiLib::WindowHandle hwnd) override;

    void SetAutoDelete() { m_autoDelete = true; }
    int GetResult() const { return m_result; }

    // The creation of the callers: a pop-up over `parent` (a child window when `child`), at
    // 0,0 until InitWindow centres it over the parent; false when it cannot be made.
    bool CreateOver(Tolv_DuiLib::WindowHandle parent, bool child);

private:
    void CenterOverParent();

    NoticeTexts m_texts;
    LinkCallback m_onLink;
    ResultCallback m_onResult;
    int m_result = kNoChoice;
    bool m_autoDelete = false;
};

// A notice with no callbacks.
std::unique_ptr<CNoticeWnd> MakeNoticeWnd(const NoticeTexts &texts);

// How a notice holds the window under it while it is open. A child notice always leaves its
// parent enabled: it would be disabled with it.
enum class NoticeHold { DisableParent, KeepParentEnabled };

// The notice over `parent` with `dpi`, centred, without a nested loop: it opens (as a child
// window when `child`) and returns; `answered` gets the result (6 "ok", 7 "cancel", 8 no choice) once, when
// the box ends, or at once with 8 when it cannot be made. `onLink` gets the message's links.
void OpenNotice(const NoticeTexts &texts, Tolv_DuiLib::WindowHandle parent, int dpi,
                CNoticeWnd::ResultCallback answered, bool child = false,
                NoticeHold hold = NoticeHold::DisableParent, CNoticeWnd::LinkCallback onLink = {});
