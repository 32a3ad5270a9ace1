#include "FormTestSupport.h"

#include "skin_source.h"
#include "tolv_imp.h"
#include "tolv_skin.h"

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

} // namespace formtest
