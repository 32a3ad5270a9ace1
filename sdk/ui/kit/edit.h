// CEditUI: a one-line edit. While inactive it paints its text (dots for a password) or its tip;
// while it has the focus a real QLineEdit lies over it. Notifications: "setfocus",
// "editwndinit" when the line edit appears and "editwnddestroy" when it goes, "textchanged",
// "return", "vkup"/"vkdown" for the arrow keys, "editwndwmpaste" for every paste (keys, context
// menu, middle button), "killfocus".
#pragma once

#include "controls.h"

#include <QLineEdit>
#include <QPointer>

namespace Tolv_DuiLib {

class CEditUI : public CLabelUI
{
public:
    static constexpr QChar kPasswordChar = QChar(0x2022);

    CEditUI();
    ~CEditUI() override;
    QString GetClass() const override { return QStringLiteral("EditUI"); }
    bool IsKindOf(const QString &name) const override;

    void SetText(const QString &text) override;
    void SetPasswordMode(bool password);
    bool IsPasswordMode() const { return m_bPasswordMode; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetMaxChar(int max);
    int GetMaxChar() const { return m_iMaxChar; }
    void SetTipValue(const QString &tip)
    {
        m_sTipValue = tip;
        Invalidate();
    }
    const QString &GetTipValue() const { return m_sTipValue; }
    // The selection, kept while inactive and handed to the line edit when it appears; an end
    // of -1 means the end of the text.
    void SetSel(int start, int end);
    void SetSelAll() { SetSel(0, -1); }
    void SetEnableContextMenu(bool enable) { m_bContextMenu = enable; }
    void SetEnableCopy(bool enable) { m_bCopy = enable; }
    void SetEnablePaste(bool enable) { m_bPaste = enable; }
    void SetEnableCut(bool enable) { m_bCut = enable; }

    // The line edit while the control has the focus; null otherwise.
    QLineEdit *GetEditWindow() const { return m_edit; }

    void SetPos(const QRect &rc) override;
    void SetVisible(bool visible = true) override;
    void SetEnabled(bool enabled = true) override;
    void DoEvent(TEventUI &event) override;
    void SetAttribute(const QString &name, const QString &value) override;

private:
    friend class EditOverlay;
    void ShowOverlay();
    void CloseOverlay();
    void OverlayPasted() { Notify(QStringLiteral("editwndwmpaste")); }
    void OverlayKey(WPARAM vk);
    void PaintText(QPainter &painter) override;
    void MaskOverlay();

    QPointer<QLineEdit> m_edit;
    QString m_sTipValue;
    std::uint32_t m_dwTipColor = 0xFFBABABA;
    int m_iMaxChar = 255;
    int m_selStart = -1;
    int m_selEnd = -1;
    bool m_bPasswordMode = false;
    bool m_bReadOnly = false;
    bool m_bContextMenu = true;
    bool m_bCopy = true;
    bool m_bPaste = true;
    bool m_bCut = true;
};

} // namespace Tolv_DuiLib
