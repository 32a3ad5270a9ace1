// The client's main window as far as the patchers' reports go, for tests: a bus window that hands
// its UTF-16 texts to the window-message model, as the client's native event filter does, and
// that the patcher engine names to the patchers it starts.
#pragma once

#include "CommonDownloader.h"
#include "ModelProvider.h"
#include "WindowBus.h"
#include "WindowMessageModel.h"

#include <QByteArray>
#include <QString>

class ReportWindow
{
public:
    ReportWindow()
    {
        platform::WindowSpec spec;
        spec.kind = platform::WindowKind::MessageOnly;
        spec.className = QStringLiteral("PatcherReportMain");
        m_window = platform::WindowBus::createWindow(spec, [](const MSG &msg) -> LRESULT {
            if (msg.message != WM_SETTEXT || msg.wParam == 0)
                return platform::WindowBus::defWindowProc(msg);
            const auto *text = reinterpret_cast<const char16_t *>(msg.lParam);
            const int capacity = text ? int(msg.textSize / 2) : 0;
            int units = 0;
            while (units < capacity && text[units] != 0)
                ++units;
            const QByteArray base64 = QString::fromUtf16(text, units).toUtf8();
            const auto messages = ModelProvider::getModel<WindowMessageModel>();
            return messages
                   && messages->commonMsgReceived(
                       QString::fromUtf8(QByteArray::fromBase64(base64)));
        });
        CommonDownloader::setMainWindowId(m_window);
    }
    ~ReportWindow()
    {
        CommonDownloader::setMainWindowId(0);
        platform::WindowBus::destroyWindow(m_window);
    }
    bool valid() const { return m_window != 0; }

private:
    HWND m_window = 0;
};
