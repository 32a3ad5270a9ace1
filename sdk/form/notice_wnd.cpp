#include "notice_wnd.h"

#include "audio_mgr.h"
#include "base_form.h"
#include "controls.h"
#include "rich_text.h"

#include <QWidget>
#include <QWindow>

using namespace Tolv_DuiLib;

void AudioAlertForm::Notify(TNotifyUI &msg)
{
    NoticeWindowNotify(AudioMgr::GetInstance(), msg.sType.toStdString(),
                       msg.pSender && msg.pSender->IsKindOf(QStringLiteral("Button")));
    WindowImplBase::Notify(msg);
}

CNoticeWnd::CNoticeWnd(NoticeTexts texts, LinkCallback onLink, ResultCallback onResult)
    : m_texts(std::move(texts))
    , m_onLink(std::move(onLink))
    , m_onResult(std::move(onResult))
{}

bool CNoticeWnd::CreateOver(WindowHandle parent, bool child)
{
    constexpr std::uint32_t kBorder = 0x00800000;
    constexpr std::uint32_t kDialogFrame = 0x00400000;
    const std::uint32_t style
        = child ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                : WS_POPUP | kBorder | WS_SYSMENU | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                      | kDialogFrame;
    return Create(parent, QString(), style, 0, 0, 0, 0, 0) != 0;
}

void CNoticeWnd::InitWindow()
{
    const auto setOrHide = [this](const char *name, const QString &text) {
        if (CControlUI *control = m_pm.FindControl(QLatin1String(name))) {
            if (text.isEmpty())
                control->SetVisible(false);
            else
                control->SetText(text);
        }
    };
    setOrHide("title", m_texts.title);
    if (!m_texts.message.isEmpty()) {
        if (auto *msg = dynamic_cast<CLabelUI *>(m_pm.FindControl(QStringLiteral("msg"))))
            msg->SetText(BuildRichText(m_texts.message, msg->GetFont(), msg->GetTextColor(),
                                       msg->GetLinkColor()));
    }
    setOrHide("cancel", m_texts.cancel);
    setOrHide("ok", m_texts.ok);
    CenterOverParent();
}

// Integer halves of the two rectangles' sums: as the notice is made at 0,0, this centres it.
void CNoticeWnd::CenterOverParent()
{
    QWidget *widget = GetWidget();
    if (!widget)
        return;
    QRect parent;
    if (widget->isWindow()) {
        QWindow *owner = QWindowFromHandle(GetParentHandle());
        if (!owner)
            return;
        parent = owner->geometry();
    } else if (QWidget *parentWidget = widget->parentWidget()) {
        parent = QRect(QPoint(0, 0), parentWidget->size());
    } else {
        return;
    }
    const QRect own = widget->geometry();
    const int x = (parent.left() + parent.left() + parent.width()) / 2
                  - (own.left() + own.left() + own.width()) / 2;
    const int y = (parent.top() + parent.top() + parent.height()) / 2
                  - (own.top() + own.top() + own.height()) / 2;
    MoveWindow(x, y);
}

void CNoticeWnd::Notify(TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("link") && m_onLink)
        m_onLink(msg);
    AudioAlertForm::Notify(msg);
}

void CNoticeWnd::OnClick(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (name == QLatin1String("closebtn")) {
        Close(kClosed);
    } else if (name == QLatin1String("cancel")) {
        m_result = kCancel;
        Close(kCancel);
    } else if (name == QLatin1String("ok")) {
        m_result = kOk;
        Close(kOk);
    }
}

void CNoticeWnd::OnFinalMessage(WindowHandle)
{
    if (m_onResult)
        m_onResult(m_result);
    if (m_autoDelete)
        delete this;
}

std::unique_ptr<CNoticeWnd> MakeNoticeWnd(const NoticeTexts &texts)
{
    return std::make_unique<CNoticeWnd>(texts, CNoticeWnd::LinkCallback(),
                                        CNoticeWnd::ResultCallback());
}

namespace {

// A notice made over `parent` with `dpi` and centred; null when it cannot be made.
std::unique_ptr<CNoticeWnd> CreateNotice(std::unique_ptr<CNoticeWnd> notice, WindowHandle parent,
                                         int dpi, bool child = false)
{
    BaseForm::SetDpi(notice.get(), dpi);
    if (!notice->CreateOver(parent, child))
        return nullptr;
    notice->CenterWindow();
    return notice;
}

} // namespace

void OpenNotice(const NoticeTexts &texts, WindowHandle parent, int dpi,
                CNoticeWnd::ResultCallback answered, bool child, NoticeHold hold,
                CNoticeWnd::LinkCallback onLink)
{
    // A window that fails while it is made may have ended already: answer only once.
    auto pending = std::make_shared<CNoticeWnd::ResultCallback>(std::move(answered));
    const auto answer = [pending](int result) {
        if (const CNoticeWnd::ResultCallback callback = std::exchange(*pending, nullptr))
            callback(result);
    };
    std::unique_ptr<CNoticeWnd> notice = CreateNotice(
        std::make_unique<CNoticeWnd>(texts, std::move(onLink), answer), parent, dpi, child);
    if (!notice) {
        answer(CNoticeWnd::kNoChoice);
        return;
    }
    notice->SetAutoDelete();
    notice.release()->ShowModalAsync(nullptr, child || hold == NoticeHold::KeepParentEnabled);
}
