#include "FormTestSupport.h"

#include "skin_source.h"
#include "tolv_imp.h"
#include "tolv_skin.h"
#include "rich_text.h"
#include "window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace formtest {

using namespace Tolv_DuiLib;

ScopedEmbeddedSkin::ScopedEmbeddedSkin()
{
    SkinSource::Current().SetZip(EmbeddedSkinZip());
}

ScopedEmbeddedSkin::~ScopedEmbeddedSkin()
{
    SkinSource::Current().Clear();
}

ScopedFixtureSkin::ScopedFixtureSkin(const SkinFiles &files)
{
    for (const auto &[name, bytes] : files) {
        const QString path = QDir(m_dir.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    SkinSource::Current().SetFolder(m_dir.path());
}

ScopedFixtureSkin::~ScopedFixtureSkin()
{
    SkinSource::Current().Clear();
}

ScopedIntOption::ScopedIntOption(std::string key, int value)
    : m_key(std::move(key))
{
    CTolvImp::GetInstance().SetOption(m_key.c_str(), &value);
}

ScopedIntOption::~ScopedIntOption()
{
    const int zero = 0;
    CTolvImp::GetInstance().SetOption(m_key.c_str(), &zero);
}

namespace {
constexpr char kForceZoomOption[] = "__tolv_option_force_zoom";
}

ScopedForceZoom::ScopedForceZoom(int percent)
{
    CTolvImp::GetInstance().SetOption(kForceZoomOption, std::to_string(percent).c_str());
}

ScopedForceZoom::~ScopedForceZoom()
{
    CTolvImp::GetInstance().SetOption(kForceZoomOption, "100");
}

GameWindow::GameWindow(QRect geometry)
{
    setGeometry(geometry);
    show();
    winId();
}

WindowHandle GameWindow::Handle() const
{
    return WindowHandle(winId());
}

void TestForm::Notify(TNotifyUI &msg)
{
    notifications.append(msg.sType + ':' + (msg.pSender ? msg.pSender->GetName() : QString()));
    wparams.push_back(msg.wParam);
}

bool TestForm::CreateOver(WindowHandle owner, std::uint32_t style)
{
    return Create(owner, QStringLiteral("test form"), style ? style : WS_OVERLAPPEDWINDOW, 0) != 0;
}

bool WaitFor(const std::function<bool()> &done, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString AnswerNotice(const QString &button)
{
    CWindowWnd *notice = nullptr;
    const auto shown = [&notice] {
        constexpr WindowHandle kFirst = WindowHandle(1) << 32;
        for (WindowHandle h = kFirst; h < kFirst + 100000; ++h) {
            CWindowWnd *window = CWindowWnd::FromHandle(h);
            if (window && window->GetWindowClassName() == QLatin1String("CTolvNoticeWnd")
                && window->GetWidget() && window->GetWidget()->isVisible()) {
                notice = window;
                return true;
            }
        }
        return false;
    };
    if (!WaitFor(shown))
        return QString();
    const WindowHandle handle = notice->GetHWND();
    CPaintManagerUI *pm = notice->GetPaintManager();
    const QString message = StripMarkupTags(pm->FindControl(QStringLiteral("msg"))->GetText());
    pm->FindControl(button)->Activate();
    WaitFor([handle] { return CWindowWnd::FromHandle(handle) == nullptr; });
    return message;
}

void Drain()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

bool HasLine(const std::vector<std::string> &lines, const std::string &text)
{
    for (const std::string &line : lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

namespace {
constexpr WindowHandle kFirstKitHandle = WindowHandle(1) << 32;
}

NoticeAnswerer::NoticeAnswerer(WindowHandle after, QString button)
    : m_next(std::max(after, kFirstKitHandle - 1) + 1)
    , m_button(std::move(button))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
    m_timer.start(0);
}

void NoticeAnswerer::Answer()
{
    // Kit handles are numbered upwards: look at the windows made since the last one seen.
    for (WindowHandle h = m_next; h < m_next + 4096; ++h) {
        CWindowWnd *window = CWindowWnd::FromHandle(h);
        if (!window || window->GetWindowClassName() != QLatin1String("CTolvNoticeWnd"))
            continue;
        CPaintManagerUI *pm = window->GetPaintManager();
        CControlUI *button = pm ? pm->FindControl(m_button) : nullptr;
        if (!button || !window->GetWidget() || !window->GetWidget()->isVisible())
            continue;
        m_next = h + 1;
        if (CControlUI *msg = pm->FindControl(QStringLiteral("msg")))
            messages.append(StripMarkupTags(msg->GetText()));
        button->Activate();
        return;
    }
}

FakeXdgOpen::FakeXdgOpen()
    : m_path(qgetenv("PATH"))
{
    QDir(m_folder.path()).mkpath(QStringLiteral("bin"));
    QFile opener(m_folder.filePath(QStringLiteral("bin/xdg-open")));
    if (opener.open(QIODevice::WriteOnly)) {
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + m_folder.filePath(QStringLiteral("opened")).toLocal8Bit()
                     + "\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    qputenv("PATH", m_folder.filePath(QStringLiteral("bin")).toLocal8Bit() + ":" + m_path);
}

FakeXdgOpen::~FakeXdgOpen()
{
    qputenv("PATH", m_path);
}

QStringList FakeXdgOpen::Addresses() const
{
    QFile file(m_folder.filePath(QStringLiteral("opened")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace formtest
