// CMpngAnimUI ("MPng" in layouts): plays an animation by switching its background image through
// its frame images on control timer 200. Attributes: "mpng" adds a frame, "elapse" the interval
// (100 ms when not positive), "autoplay", "playdesc" (backwards) and "allrepeat", each true only
// for the exact text "true". A non-repeating animation ends with "mpngend" (wParam 1 when it
// played backwards, else 0).
#pragma once

#include "control.h"

#include <QStringList>

class CMpngAnimUI : public Tolv_DuiLib::CControlUI
{
public:
    static constexpr Tolv_DuiLib::UINT kFrameTimer = 200;

    CMpngAnimUI() = default;
    ~CMpngAnimUI() override;

    QString GetClass() const override { return QStringLiteral("MpngAnimUI"); }
    bool IsKindOf(const QString &name) const override;
    void SetAttribute(const QString &name, const QString &value) override;
    void DoInit() override;
    void SetVisible(bool visible = true) override;
    void DoEvent(Tolv_DuiLib::TEventUI &event) override;

    void Play();
    int GetCurrentFrame() const { return m_current; }
    int GetFrameInterval() const { return m_elapse; }
    bool IsPlaying() const { return m_playing; }
    const QStringList &GetFrames() const { return m_frames; }

private:
    void Advance();

    QStringList m_frames;
    int m_current = 0;
    bool m_backwards = false;
    bool m_autoPlay = true;
    bool m_repeat = true;
    bool m_playing = false;
    int m_elapse = 0;
};

// Gives an "MPng" control the frames of the library's waiting animation,
// "img/bind_mobile/loading/loading00.png" to "loading14.png"; nothing for a null control.
void AddWaitingFrames(Tolv_DuiLib::CControlUI *animation);
