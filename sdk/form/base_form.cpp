#include "base_form.h"

#include "audio_mgr.h"
#include "controls.h"
#include "dialog_builder_callback_ex.h"
#include "form_cursor.h"
#include "form_source.h"
#include "init_parameters.h"
#include "notice_wnd.h"
#include "qlog.h"
#include "skin_source.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_request.h"
#include "two_step_verify_form.h"
#include "webview_verify_form.h"
#include "window_impl_base.h"
#include "win_event_hook_handler.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QCursor>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <QWindow>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kSource = form_log::kBaseForm;

// The click sound of every form: a "click" from a button plays it.
class ClickSoundNotifier : public INotifyUI
{
public:
    void Notify(TNotifyUI &msg) override
    {
        AudioClickNotifier::Instance().Notify(
            msg.sType.toStdString(), msg.pSender && msg.pSender->IsKindOf(QStringLiteral("Button")));
    }
};

ClickSoundNotifier &ClickSound()
{
    static ClickSoundNotifier notifier;
    return notifier;
}

// Whether a control under the caption lets the press through to itself.
bool IsPassThroughControl(const CControlUI *control)
{
    return control
           && (control->IsClass(QStringLiteral("ButtonUI"))
               || control->IsClass(QStringLiteral("OptionUI"))
               || control->IsClass(QStringLiteral("TextUI")));
}

QWindow *OwnerWindowOf(WindowHandle owner)
{
    return owner ? CWindowWnd::QWindowFromHandle(owner) : nullptr;
}

bool IsMinimized(const QWindow *window)
{
    return window && (window->windowStates() & Qt::WindowMinimized);
}

QIcon ReadIcon(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    do {
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

} // namespace

BaseForm::BaseForm() = default;

BaseForm::~BaseForm()
{
    CTolvImp &core = CTolvImp::GetInstance();
    if (core.GetCurrentForm() == this)
        core.SetCurrentForm(nullptr);
    m_threads.Stop();
    if (GetHWND())
        DestroyWindow(0);
}

bool BaseForm::SetTextTranslator(ITextTranslator *translator)
{
    if (m_pm.GetTextTranslator())
        return false;
    return m_pm.SetTextTranslator(translator) && translator;
}

bool BaseForm::IsChildWindow() const
{
    return GetStyle() & WS_CHILD;
}

LRESULT BaseForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_DESTROY:
        UnhookOwnerWindowEvents();
        EnableOwnerOnDestroy();
        // The threads end before OnFinalMessage, where a form may delete itself.
        StopNetThreadsOnly();
        return 0;
    case WM_SIZE:
        OnSize();
        break;
    case WM_ACTIVATE:
        if ((wparam & 0xFFFF) == WA_CLICKACTIVE)
            ClickThrough();
        break;
    case WM_CLOSE:
        EnableOwnerOnClose();
        break;
    case WM_SETCURSOR:
        if (ApplyCursor())
            return 0;
        break;
    case WM_NCCALCSIZE:
        return 0;
    case WM_NCHITTEST:
        return OnNcHitTest(lparam);
    case WM_NCACTIVATE:
        if (!IsMinimized(GetWidget() ? GetWidget()->windowHandle() : nullptr))
            return wparam == 0 ? 1 : 0;
        break;
    case WM_KEYDOWN:
        if (OnKeyDown(wparam, lparam))
            return 1;
        break;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_MAXIMIZE)
            return 0;
        break;
    case WM_TIMER:
        if (OnTimer(UINT(wparam)))
            return 0;
        break;
    case WM_NCLBUTTONDOWN:
        OnCaptionMouseDown();
        break;
    case kTaskMessage:
        CWindowWnd::HandleMessage(message, wparam, lparam);
        return 0;
    case kOwnerEventMessage:
        OnWinEvent(UINT(wparam));
        return 0;
    default:
        break;
    }
    LRESULT result = 0;
    if (m_pm.MessageHandler(message, wparam, lparam, result))
        return result;
    return CWindowWnd::HandleMessage(message, wparam, lparam);
}

LRESULT BaseForm::OnCreate()
{
    LoadIcons();

    m_pm.SetDPI(CTolvImp::GetInstance().GetDpi());
    qbase::LogPrint(14, kSource, __LINE__, "set current DPI for Tolv as [%d]", m_pm.GetDPI());

    SetStyle((GetStyle() & ~std::uint32_t(0xC50000)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);

    if (m_flags & kFlagChildWindow) {
        if (CWindowWnd *parent = CWindowWnd::FromHandle(GetParentHandle()))
            parent->SetStyle(parent->GetStyle() | WS_CLIPCHILDREN);
    } else if (!(m_flags & kFlagNoShadow) && m_shadow.Create(this)) {
        m_shadow.SetSize(15);
        m_shadow.SetSharpness(20);
        m_shadow.SetPosition(0, 0);
        m_shadow.SetDarkness(50);
    }

    m_pm.Init(this);
    CControlUI *root = CreateLayout();
    if (!root) {
        PostMessage(WM_CLOSE, 0, 0);
        return 0;
    }
    m_pm.AttachDialog(root);

    if (CTolvImp::GetInstance().GetIntOption("tolv_option_disable_audio_player") != 1)
        m_pm.AddNotifier(&ClickSound());
    m_pm.AddNotifier(this);

    InitWindow();
    if (!GetHWND())
        return 0; // InitWindow closed the form for good

    if (m_flags & kFlagTopmost)
        MakeTopmost();
    if (m_flags & kFlagFixedCentred)
        m_pm.SetCaptionRect(QRect());
    if (IsChildWindow()) {
        qbase::LogPrintHooked(8, kSource, __LINE__, "start CheckAndResetParentClipChildren timer");
        SetTimer(kClipRepairTimer, 500);
    }
    FollowOwner();
    return 0;
}

CControlUI *BaseForm::CreateLayout()
{
    CDialogBuilder builder;
    return builder.Create(GetLayoutFile(), &CDialogBuilderCallbackEx::Instance(), &m_pm);
}

void BaseForm::LoadIcons()
{
    QIcon icon;
    for (const char *file : {"img/game.ico", "img/game_small.ico"}) {
        if (const std::optional<QByteArray> bytes = SkinSource::Current().Read(file)) {
            const QIcon part = ReadIcon(*bytes);
            for (const QSize &size : part.availableSizes())
                icon.addPixmap(part.pixmap(size));
        }
    }
    m_icon = icon;
    if (!m_icon.isNull() && GetWidget())
        GetWidget()->setWindowIcon(m_icon);
}

void BaseForm::MakeTopmost()
{
    ActivateWindow(GetHWND());
    SetExStyle(GetExStyle() | WS_EX_TOPMOST);
    if (m_shadow.IsCreated())
        m_shadow.SetTopmost(true);
    qbase::LogPrint(14, kSource, __LINE__, "SetWindowPos OK");

    const bool formTopmost = GetExStyle() & WS_EX_TOPMOST;
    const bool shadowTopmost = m_shadow.GetExStyle() & WS_EX_TOPMOST;
    if (formTopmost && shadowTopmost)
        return;
    if (!formTopmost)
        qbase::LogPrint(14, kSource, __LINE__, "parent window is not top most.");
    if (!shadowTopmost)
        qbase::LogPrint(14, kSource, __LINE__, "child window is not top most.");
    SetExStyle(GetExStyle() & ~std::uint32_t(WS_EX_TOPMOST));
    m_shadow.SetTopmost(false);
}

void BaseForm::OnSize()
{
    QWidget *widget = GetWidget();
    if (!widget || IsMinimized(widget->windowHandle()))
        return;
    const QSize corner = m_pm.GetRoundCorner();
    if (corner.width() || corner.height()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, widget->width() + 1, widget->height() + 1),
                            corner.width() / 2.0, corner.height() / 2.0);
        widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    if (m_flags & kFlagFixedCentred)
        CenterOnOwner();
}

// The caption's right value is a distance from the client's right edge; its bottom a y.
QRect BaseForm::CaptionArea() const
{
    const QRect caption = m_pm.GetCaptionRect();
    const int rightInset = caption.left() + caption.width();
    const int width = GetWidget() ? GetWidget()->width() : 0;
    return QRect(QPoint(caption.left(), caption.top()),
                 QPoint(width - rightInset - 1, caption.bottom()));
}

void BaseForm::ClickThrough()
{
    QWidget *widget = GetWidget();
    if (!widget)
        return;
    const QPoint pt = widget->mapFromGlobal(QCursor::pos());
    if (!CaptionArea().contains(pt) || IsPassThroughControl(m_pm.FindControl(pt)))
        SendMessage(WM_LBUTTONDOWN, 0, MakePointParam(pt));
}

LRESULT BaseForm::OnNcHitTest(LPARAM lparam)
{
    QWidget *widget = GetWidget();
    if (!widget)
        return HTCLIENT;
    const QPoint pt = widget->mapFromGlobal(PointFromParam(lparam));
    const int right = widget->width();
    const int bottom = widget->height();
    if (!(widget->windowState() & Qt::WindowMaximized)) {
        const QMargins box = m_pm.GetSizeBox();
        if (pt.y() < box.top()) {
            if (pt.x() < box.left())
                return HTTOPLEFT;
            if (pt.x() > right - box.right())
                return HTTOPRIGHT;
            return HTTOP;
        }
        if (pt.y() > bottom - box.bottom()) {
            if (pt.x() < box.left())
                return HTBOTTOMLEFT;
            if (pt.x() > right - box.right())
                return HTBOTTOMRIGHT;
            return HTBOTTOM;
        }
        if (pt.x() < box.left())
            return HTLEFT;
        if (pt.x() > right - box.right())
            return HTRIGHT;
    }
    if (CaptionArea().contains(pt)) {
        CControlUI *control = m_pm.FindControl(pt);
        return control && !IsPassThroughControl(control) ? HTCAPTION : HTCLIENT;
    }
    return HTCLIENT;
}

bool BaseForm::OnTimer(UINT id)
{
    if (id != kClipRepairTimer)
        return false;
    if (CWindowWnd *parent = CWindowWnd::FromHandle(GetParentHandle())) {
        if (!(parent->GetStyle() & WS_CLIPCHILDREN)) {
            qbase::LogPrintHooked(
                8, kSource, __LINE__,
                "!!!Use WS_CHILD, but parent window WS_CLIPCHILDREN dismissed, reset it!!!");
            parent->SetStyle(parent->GetStyle() | WS_CLIPCHILDREN);
        }
    }
    return true;
}

bool BaseForm::ApplyCursor()
{
    const std::optional<QCursor> &cursor = FormCursor();
    if (!cursor)
        return false;
    if (QWidget *widget = GetWidget())
        widget->setCursor(*cursor);
    return true;
}

void BaseForm::ShowForm(bool modeless)
{
    CTolvImp &core = CTolvImp::GetInstance();
    if (core.GetIntOption("tolv_option_use_modal_loop") == 0)
        ShowDisablingOwner(modeless, true);
    else if (GetInitParameters().parent_window && modeless)
        ShowWindow(true, true);
    else
        ShowModal(false);
}

void BaseForm::ShowDisablingOwner(bool keepOwnerEnabled, bool show)
{
    if (!GetHWND())
        return;
    QWidget *owner = IsChildWindow() ? nullptr : GetOwnerWidget();
    if (!keepOwnerEnabled) {
        if (owner && owner->isEnabled()) {
            owner->setEnabled(false);
            m_needEnableOwner = true;
            qbase::LogPrintHooked(14, kSource, __LINE__, "owner window disabled");
        } else {
            qbase::LogPrintHooked(8, kSource, __LINE__, "cancel disable owner window");
        }
    }
    m_hiddenByOwner = false;
    if (!IsChildWindow()) {
        if (QWindow *ownerWindow = OwnerWindowOf(GetParentHandle())) {
            if (IsMinimized(ownerWindow)) {
                m_restoreWithOwner = true;
                m_hiddenByOwner = true;
            } else if (!ownerWindow->isVisible()) {
                m_hiddenByOwner = true;
            }
        }
    }
    ShowWindow(show && !m_hiddenByOwner, true);
}

int BaseForm::ShowModal(bool keepOwnerEnabled)
{
    return CWindowWnd::ShowModal(keepOwnerEnabled);
}

void BaseForm::OpenFormNotice(const NoticeTexts &texts, std::function<void(int result)> answered)
{
    OpenFormNotice(texts, std::move(answered), NoticeHold::DisableParent, {});
}

void BaseForm::OpenFormNotice(const NoticeTexts &texts, std::function<void(int result)> answered,
                              NoticeHold hold, std::function<void(Tolv_DuiLib::TNotifyUI &)> onLink)
{
    OpenNotice(texts, GetHWND(), m_pm.GetDPI(), WhileOpen(std::move(answered)), IsChildWindow(),
               hold, std::move(onLink));
}

void BaseForm::OpenModal(std::unique_ptr<BaseForm> form, std::function<void(int code)> closed)
{
    form->m_deleteAtEnd = true;
    form.release()->ShowModalAsync(std::move(closed));
}

void BaseForm::OnFinalMessage(WindowHandle)
{
    if (m_deleteAtEnd)
        delete this;
}

std::function<void(int)> BaseForm::WhileOpen(std::function<void(int)> answer)
{
    // Handles are never given out twice: while this one names this form, the form lives.
    return [this, own = GetHWND(), answer = std::move(answer)](int result) {
        if (answer && FromHandle(own) == this)
            answer(result);
    };
}

void BaseForm::EnableOwnerOnClose()
{
    if (!m_needEnableOwner)
        return;
    m_needEnableOwner = false;
    QWidget *owner = GetOwnerWidget();
    if (!owner) {
        qbase::LogPrintHooked(6, kSource, __LINE__,
                              "owner window is NULL but need_enable_owner_ is true");
        return;
    }
    owner->setEnabled(true);
    if (GetWidget() && GetWidget()->isActiveWindow())
        owner->activateWindow();
}

void BaseForm::EnableOwnerOnDestroy()
{
    if (!m_needEnableOwner)
        return;
    m_needEnableOwner = false;
    if (QWidget *owner = GetOwnerWidget())
        owner->setEnabled(true);
    else
        qbase::LogPrintHooked(6, kSource, __LINE__,
                              "owner window is NULL but need_enable_owner_ is true");
}

void BaseForm::CenterWindow()
{
    if (IsChildWindow())
        CenterOnParent();
    else
        CWindowWnd::CenterWindow();
}

void BaseForm::CenterOnParent()
{
    QWidget *widget = GetWidget();
    if (!widget)
        return;
    const int w = widget->width();
    const int h = widget->height();
    int x = 0;
    int y = 0;
    if (IsChildWindow()) {
        QWidget *parent = widget->parentWidget();
        if (!parent)
            return;
        const QRect rc = parent->isMinimized() ? parent->normalGeometry() : parent->geometry();
        x = rc.width() / 2 - w / 2;
        y = rc.height() / 2 - h / 2;
    } else {
        QWindow *owner = OwnerWindowOf(GetParentHandle());
        if (!owner || IsMinimized(owner))
            return;
        const QRect rc = owner->geometry();
        x = (2 * rc.left() + rc.width()) / 2 - w / 2;
        y = (2 * rc.top() + rc.height()) / 2 - h / 2;
    }
    AdjustOffset(x, y);
    MoveWindow(x, y);
}

void BaseForm::FollowOwner()
{
    if (!IsChildWindow() && GetParentHandle())
        HookOwnerWindowEvents(GetParentHandle());
}

void BaseForm::HookOwnerWindowEvents(WindowHandle owner)
{
    static constexpr std::pair<std::uint32_t, std::uint32_t> kRanges[] = {
        {kEventLocationChange, kEventLocationChange},
        {kEventShow, kEventHide},
        {kEventMinimizeStart, kEventMinimizeEnd},
    };
    WinEventHookRegistry &hooks = CTolvImp::GetInstance().GetWinEventHookHandler();
    for (const auto &[first, last] : kRanges) {
        if (!hooks.AddHook(first, last, owner, GetHWND()))
            qbase::LogPrintHooked(6, kSource, __LINE__, "WinEventHook [%d][%d] failed", int(first),
                                  int(last));
    }
}

void BaseForm::UnhookOwnerWindowEvents()
{
    if (GetHWND())
        CTolvImp::GetInstance().GetWinEventHookHandler().RemoveHooksFor(GetHWND());
}

void BaseForm::OnWinEvent(UINT event)
{
    if ((m_flags & kFlagFixedCentred) && event == kEventLocationChange)
        CenterOnOwner();
    switch (event) {
    case kEventMinimizeEnd:
        if (m_restoreWithOwner) {
            ShowWindow(true, false);
            CenterOnOwner();
            m_restoreWithOwner = false;
        }
        break;
    case kEventShow:
        ShowWindow(true, false);
        break;
    case kEventHide:
        ShowWindow(false);
        break;
    default:
        break;
    }
}

// Threads and posting.

void BaseForm::PostWorkToThread(int kind, qbase::Task *task)
{
    switch (kind) {
    case FormThreads::kUi:
        if (!FormThreads::CallerMayDeliver()) {
            task->AddRef();
            task->Release();
            return;
        }
        tkit::PostTaskMessage(GetHWND(), FormThreads::GuardForCaller(task));
        return;
    case FormThreads::kNet:
        m_threads.PostToNet(task);
        return;
    case FormThreads::kPoll:
        m_threads.PostToPoll(task);
        return;
    default:
        task->AddRef();
        task->Release();
        return;
    }
}

void BaseForm::PostToUiThread(std::function<void()> work)
{
    PostWorkToThread(FormThreads::kUi, qbase::NewRunnableFunction(std::move(work)));
}

void BaseForm::PostToNetThread(std::function<void()> work)
{
    PostWorkToThread(FormThreads::kNet, qbase::NewRunnableFunction(std::move(work)));
}

void BaseForm::PostToPollThread(std::function<void()> work)
{
    PostWorkToThread(FormThreads::kPoll, qbase::NewRunnableFunction(std::move(work)));
}

void BaseForm::PostDelayedToNetThread(std::function<void()> work, std::int64_t delay_ms)
{
    m_threads.PostDelayedToNet(qbase::NewRunnableFunction(std::move(work)), delay_ms);
}

void BaseForm::PostDelayedToPollThread(std::function<void()> work, std::int64_t delay_ms)
{
    m_threads.PostToPoll(qbase::NewRunnableFunction(std::move(work)), delay_ms);
}

void BaseForm::RestartPollThread()
{
    m_threads.RestartPollThread();
}

void BaseForm::StopNetThreadsOnly()
{
    m_threads.Stop();
}

void BaseForm::CloseForm(int code)
{
    if (GetHWND())
        Close(UINT(code));
    StopNetThreadsOnly();
}

bool BaseForm::ShowWebVerification(const std::u16string &url, const std::string &ticket)
{
    if (!CTolvImp::IsOnUiThread()) {
        PostToUiThread([this, url, ticket] { OpenVerificationForm(url, ticket); });
        return true;
    }
    return OpenVerificationForm(url, ticket);
}

bool BaseForm::OpenVerificationForm(const std::u16string &url, const std::string &ticket)
{
    if (!ticket.empty()) {
        const bool child = (m_flags & kFlagChildWindow) != 0;
        TwoStepVerifyForm *form = TwoStepVerifyForm::CreateOver(GetHWND(), child, url, ticket);
        if (!form)
            return false;
        form->ShowDisablingOwner(false, true);
        return true;
    }
    if (m_webVerifyForm && m_webVerifyForm->GetHWND())
        return true;
    m_webVerifyForm = std::make_unique<WebviewVerifyForm>(url);
    if (!m_webVerifyForm->Create(GetHWND(), QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0))
        return false;
    m_webVerifyForm->CenterWindow();
    m_webVerifyForm->ShowForm(false);
    return true;
}

// Network images.

QString BaseForm::MakeNetImageName(const std::string &url, const std::string &prefix)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(url),
                                                       QCryptographicHash::Md5)
                                  .toHex();
    return QString::fromStdString(prefix) + QString::fromLatin1(digest);
}

bool BaseForm::AddImageToPm(const QString &name, const QByteArray &bytes)
{
    if (name.isEmpty() || bytes.isEmpty())
        return false;
    qbase::LogPrint(15, kSource, __LINE__, "[%s]AddImageToPm [%s]", "BaseForm::AddImageToPm",
                    name.toUtf8().constData());
    return m_pm.AddImage(name, bytes);
}

void BaseForm::LoadNetImageCache(CControlUI *control, const std::string &url,
                                 const std::string &prefix)
{
    const std::string cached = LoadImageCache(url);
    if (cached.size() < 2) {
        qbase::LogPrint(15, kSource, __LINE__, "[%s]image cache missing",
                        "BaseForm::LoadNetImageCache");
        PostToNetThread([this, control, url, prefix] { DownloadNetImage(control, url, prefix, true); });
        return;
    }
    qbase::LogPrint(15, kSource, __LINE__, "[%s]image cache hit", "BaseForm::LoadNetImageCache");
    const QString name = MakeNetImageName(url, prefix);
    if (AddImageToPm(name, QByteArray::fromStdString(cached))) {
        PostToUiThread([this, control, name] { ApplyNetImage(control, name, true); });
        return;
    }
    qbase::LogPrintHooked(8, kSource, __LINE__, "cache image load failed");
    PostToNetThread([this, control, url, prefix] { DownloadNetImage(control, url, prefix, true); });
}

void BaseForm::FetchNetImage(CControlUI *control, const std::string &url,
                             const std::string &prefix)
{
    PostToNetThread([this, control, url, prefix] { DownloadNetImage(control, url, prefix, false); });
}

void BaseForm::DownloadNetImage(CControlUI *control, const std::string &url,
                                const std::string &prefix, bool store)
{
    const QString name = MakeNetImageName(url, prefix);
    std::string body;
    if (!HttpGetWithRetry(url, body) || body.size() <= 1) {
        PostToUiThread([this, control, name] { ApplyNetImage(control, name, false); });
        return;
    }
    if (store)
        SaveImageCache(url, body);
    PostToUiThread([this, control, name, bytes = QByteArray::fromStdString(body)] {
        const bool added = AddImageToPm(name, bytes);
        if (!added)
            qbase::LogPrintHooked(8, kSource, __LINE__, "network image load failed");
        ApplyNetImage(control, name, added);
    });
}

void BaseForm::ApplyNetImage(CControlUI *control, const QString &name, bool success)
{
    if (success)
        control->SetBkImage(name);
    OnNetImageLoaded(control, success);
}

// Text.

int BaseForm::MeasureText(int font, const QString &text) const
{
    return QFontMetrics(m_pm.GetFont(font)).horizontalAdvance(text);
}

void BaseForm::SetDpi(CWindowWnd *window, int dpi)
{
    // Before its window exists a kit window's manager is reached through its own class.
    CPaintManagerUI *manager = window ? window->GetPaintManager() : nullptr;
    if (!manager) {
        if (auto *form = dynamic_cast<BaseForm *>(window))
            manager = &form->GetPaintManager();
        else if (auto *impl = dynamic_cast<WindowImplBase *>(window))
            manager = &impl->GetPaintManager();
    }
    if (manager)
        manager->SetDPI(dpi);
}

bool BaseForm::OnLinkClicked(const TNotifyUI &msg, std::string &link, std::string &action,
                             std::vector<std::string> &args)
{
    auto *text = dynamic_cast<CTextUI *>(msg.pSender);
    if (msg.sType != QLatin1String("link") || !text)
        return false;
    link = text->GetLinkContent(int(msg.wParam)).toStdString();
    if (link.empty())
        return true;
    static const std::string kSeparator = "::";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = link.find(kSeparator); at != std::string::npos;
         at = link.find(kSeparator, start)) {
        pieces.push_back(link.substr(start, at - start));
        start = at + kSeparator.size();
    }
    pieces.push_back(link.substr(start));
    action = pieces.front();
    args.assign(pieces.begin() + 1, pieces.end());
    return true;
}

void BaseForm::AddLoginFormOffset(int &x, int &y)
{
    const CTolvImp::LoginFormOffset offset = CTolvImp::GetInstance().GetLoginFormOffset();
    x += offset.left;
    y += offset.top;
}

QString BaseForm::Utf8ToUiString(const std::string &text)
{
    return QString::fromStdString(text);
}

bool ActivateWindow(WindowHandle hwnd)
{
    if (!hwnd) {
        qbase::LogPrintHooked(14, kSource, __LINE__, "active window fail, hwnd is null");
        return false;
    }
    QWidget *widget = CWindowWnd::WidgetFromHandle(hwnd);
    QWindow *window = widget ? nullptr : CWindowWnd::QWindowFromHandle(hwnd);
    if (widget) {
        widget->raise();
        widget->activateWindow();
    } else if (window) {
        window->raise();
        window->requestActivate();
    }
    const bool done = widget || window;
    const QString title = widget ? widget->windowTitle() : window ? window->title() : QString();
    qbase::LogPrintHooked(14, kSource, __LINE__,
                          "active window: %s, SetForegroundWindow %s, SetActiveWindow %s",
                          title.left(512).toUtf8().constData(), done ? "true" : "false",
                          done ? "true" : "false");
    return done;
}
