#include "mpng_anim_ui.h"

#include "paint_manager.h"
#include "timer_source.h"

using namespace Tolv_DuiLib;

CMpngAnimUI::~CMpngAnimUI()
{
    StopKitTimer(this, kFrameTimer);
}

bool CMpngAnimUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "MPng") || CControlUI::IsKindOf(name);
}

void CMpngAnimUI::SetAttribute(const QString &name, const QString &value)
{
    const bool isTrue = value == QLatin1String("true");
    if (name == QLatin1String("bkimage")) {
        SetBkImage(value);
    } else if (name == QLatin1String("autoplay")) {
        m_autoPlay = isTrue;
    } else if (name == QLatin1String("mpng")) {
        m_frames.append(value);
    } else if (name == QLatin1String("elapse")) {
        const int elapse = value.toInt();
        m_elapse = elapse > 0 ? elapse : 100;
    } else if (name == QLatin1String("playdesc")) {
        m_backwards = isTrue;
    } else if (name == QLatin1String("allrepeat")) {
        m_repeat = isTrue;
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CMpngAnimUI::DoInit()
{
    if (m_autoPlay)
        Play();
}

void CMpngAnimUI::SetVisible(bool visible)
{
    CControlUI::SetVisible(visible);
    if (visible) {
        Play();
    } else if (m_playing) {
        KillTimer(kFrameTimer);
        m_current = 0;
        Invalidate();
        m_playing = false;
    }
}

void CMpngAnimUI::Play()
{
    if (m_playing || m_frames.isEmpty())
        return;
    SetBkImage(m_frames.at(m_current));
    SetTimer(kFrameTimer, m_elapse);
    m_playing = true;
}

void CMpngAnimUI::DoEvent(TEventUI &event)
{
    if (event.Type == UIEVENT_TIMER && event.wParam == kFrameTimer) {
        if (m_playing)
            Advance();
    } else if (event.Type == UIEVENT_NOTIFY && m_pManager) {
        m_pManager->SendNotify(this, QStringLiteral("mpngend"), event.wParam, event.lParam);
    }
}

void CMpngAnimUI::Advance()
{
    KillTimer(kFrameTimer);
    SetBkImage(m_frames.at(m_current));
    Invalidate();
    const int count = int(m_frames.size());
    if (m_repeat) {
        if (m_backwards && m_current == 0)
            m_current = count;
        const int step = m_backwards ? -1 : 1;
        m_current = (m_current + step) % count;
    } else if (!m_backwards && m_current < count - 1) {
        ++m_current;
    } else if (m_backwards && m_current > 0) {
        --m_current;
    } else {
        m_playing = false;
        TEventUI end;
        end.Type = UIEVENT_NOTIFY;
        end.pSender = this;
        end.wParam = m_backwards ? 1 : 0;
        DoEvent(end);
        return;
    }
    SetTimer(kFrameTimer, m_elapse);
}

void AddWaitingFrames(CControlUI *animation)
{
    constexpr int kFrames = 15;
    if (!animation)
        return;
    for (int frame = 0; frame < kFrames; ++frame)
        animation->SetAttribute(QStringLiteral("mpng"),
                                QStringLiteral("img/bind_mobile/loading/loading%1.png")
                                    .arg(frame, 2, 10, QLatin1Char('0')));
}
