// CWndShadow: a translucent window that follows its form and draws a soft shadow around it,
// keeping size, sharpness, offset and darkness. Its topmost flag is its own.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

class QWidget;

namespace Tolv_DuiLib {

class CWindowWnd;

class CWndShadow : public QObject
{
public:
    CWndShadow();
    ~CWndShadow() override;

    // Makes the shadow window behind `owner`; false without a window.
    bool Create(CWindowWnd *owner);
    bool IsCreated() const { return m_shadow != nullptr; }
    bool SetSize(int size);           // 0-20
    bool SetSharpness(int sharpness); // 0-20
    bool SetDarkness(int darkness);   // 0-255
    bool SetPosition(int x, int y);   // offset, -20-20
    int GetSize() const { return m_size; }
    int GetSharpness() const { return m_sharpness; }
    int GetDarkness() const { return m_darkness; }
    QPoint GetPosition() const;
    void SetTopmost(bool topmost);
    // The shadow window's extended style: WS_EX_TOPMOST | WS_EX_LAYERED as they hold.
    std::uint32_t GetExStyle() const;
    QWidget *GetWidget() const { return m_shadow; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Follow();

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_shadow;
    int m_size = 0;
    int m_sharpness = 5;
    int m_darkness = 200;
    int m_x = 0;
    int m_y = 0;
    bool m_topmost = false;
};

} // namespace Tolv_DuiLib
