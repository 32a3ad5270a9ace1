#include "edit.h"

#include "paint_manager.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace Tolv_DuiLib {

// The line edit over a focused CEditUI. It reports pastes, arrow keys and Return to its control
// and honours the control's copy, cut, paste and context-menu switches.
class EditOverlay : public QLineEdit
{
public:
    EditOverlay(CEditUI &edit, QWidget *host)
        : QLineEdit(host)
        , m_edit(&edit)
    {
        setFrame(false);
        connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (m_edit) {
                m_edit->m_sText = text;
                m_edit->Notify(QStringLiteral("textchanged"));
            }
        });
        connect(this, &QLineEdit::returnPressed, this, [this] {
            if (m_edit)
                m_edit->Notify(QStringLiteral("return"));
        });
    }
    void Detach() { m_edit = nullptr; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_edit) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            if (m_edit->m_bPaste && !isReadOnly()) {
                m_edit->OverlayPasted();
                if (m_edit)
                    QLineEdit::keyPressEvent(event);
            }
            event->accept();
            return;
        }
        if ((event->matches(QKeySequence::Copy) && !m_edit->m_bCopy)
            || (event->matches(QKeySequence::Cut) && !m_edit->m_bCut)) {
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            m_edit->OverlayKey(event->key() == Qt::Key_Up ? VK_UP : VK_DOWN);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept(); // Return belongs to the edit, as the form never sees it
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::MiddleButton) {
            // The primary selection is pasted on the middle button where the system has one.
            if (!m_edit || !m_edit->m_bPaste || isReadOnly()
                || !QGuiApplication::clipboard()->supportsSelection()) {
                event->accept();
                return;
            }
            m_edit->OverlayPasted();
        }
        QLineEdit::mouseReleaseEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!m_edit || !m_edit->m_bContextMenu) {
            event->accept();
            return;
        }
        QMenu *menu = createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            const QString name = action->objectName();
            if (name == QLatin1String("edit-copy") && !m_edit->m_bCopy)
                action->setEnabled(false);
            else if (name == QLatin1String("edit-cut") && !m_edit->m_bCut)
                action->setEnabled(false);
            else if (name == QLatin1String("edit-paste")) {
                if (!m_edit->m_bPaste) {
                    action->setEnabled(false);
                    continue;
                }
                action->disconnect(this); // report the paste before it happens
                connect(action, &QAction::triggered, this, [this] {
                    if (m_edit)
                        m_edit->OverlayPasted();
                    paste();
                });
            }
        }
        menu->exec(event->globalPos());
        delete menu;
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (!m_edit || event->reason() == Qt::PopupFocusReason)
            return;
        CPaintManagerUI *manager = m_edit->GetManager();
        if (manager && manager->GetFocus() == m_edit)
            manager->SetFocus(nullptr);
    }

private:
    CEditUI *m_edit;
};

CEditUI::CEditUI()
{
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER;
}

CEditUI::~CEditUI()
{
    if (auto *overlay = static_cast<EditOverlay *>(m_edit.data())) {
        overlay->Detach();
        overlay->deleteLater();
    }
}

bool CEditUI::IsKindOf(const QString &name) const
{
    return name.compare(QLatin1String("Edit"), Qt::CaseInsensitive) == 0
           || CLabelUI::IsKindOf(name);
}

void CEditUI::SetText(const QString &text)
{
    CLabelUI::SetText(text);
    if (m_edit && m_edit->text() != text)
        m_edit->setText(text);
}

void CEditUI::SetPasswordMode(bool password)
{
    m_bPasswordMode = password;
    if (m_edit)
        m_edit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    Invalidate();
}

void CEditUI::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    if (m_edit)
        m_edit->setReadOnly(readOnly);
}

void CEditUI::SetMaxChar(int max)
{
    m_iMaxChar = std::max(max, 0);
    if (m_edit)
        m_edit->setMaxLength(m_iMaxChar > 0 ? m_iMaxChar : 32767);
}

void CEditUI::SetSel(int start, int end)
{
    m_selStart = start;
    m_selEnd = end;
    if (m_edit) {
        const int last = end < 0 ? m_edit->text().size() : end;
        m_edit->setSelection(start, last - start);
    }
}

void CEditUI::ShowOverlay()
{
    QWidget *host = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
    if (!host || m_edit)
        return;
    auto *edit = new EditOverlay(*this, host);
    edit->setFont(m_pManager->GetFont(m_iFont));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, CurrentTextColor());
    edit->setPalette(palette);
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: %1; background: transparent; }")
            .arg(int(kPasswordChar.unicode())));
    edit->setEchoMode(m_bPasswordMode ? QLineEdit::Password : QLineEdit::Normal);
    edit->setMaxLength(m_iMaxChar > 0 ? m_iMaxChar : 32767);
    edit->setReadOnly(m_bReadOnly);
    edit->setContextMenuPolicy(m_bContextMenu ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    edit->setText(m_sText);
    edit->setGeometry(TextRect());
    if (m_selStart >= 0) {
        const int last = m_selEnd < 0 ? m_sText.size() : m_selEnd;
        edit->setSelection(m_selStart, last - m_selStart);
    } else {
        edit->setCursorPosition(m_sText.size());
    }
    m_edit = edit;
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    Notify(QStringLiteral("editwndinit"));
}

void CEditUI::CloseOverlay()
{
    auto *overlay = static_cast<EditOverlay *>(m_edit.data());
    if (!overlay)
        return;
    m_edit = nullptr;
    overlay->Detach();
    m_sText = overlay->text();
    if (overlay->hasSelectedText()) {
        m_selStart = overlay->selectionStart();
        m_selEnd = m_selStart + overlay->selectedText().size();
    }
    overlay->hide();
    overlay->deleteLater();
    Notify(QStringLiteral("editwnddestroy"));
    Invalidate();
}

void CEditUI::OverlayKey(WPARAM vk)
{
    Notify(vk == VK_UP ? QStringLiteral("vkup") : QStringLiteral("vkdown"), vk);
}

void CEditUI::SetPos(const QRect &rc)
{
    CLabelUI::SetPos(rc);
    if (m_edit)
        m_edit->setGeometry(TextRect());
}

void CEditUI::SetVisible(bool visible)
{
    if (!visible && m_bFocused && m_pManager)
        m_pManager->SetFocus(nullptr);
    CLabelUI::SetVisible(visible);
}

void CEditUI::SetEnabled(bool enabled)
{
    if (!enabled && m_bFocused && m_pManager)
        m_pManager->SetFocus(nullptr);
    CLabelUI::SetEnabled(enabled);
}

void CEditUI::DoEvent(TEventUI &event)
{
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        CLabelUI::DoEvent(event);
        if (IsEnabled())
            ShowOverlay();
        return;
    case UIEVENT_KILLFOCUS:
        CloseOverlay();
        CLabelUI::DoEvent(event);
        return;
    case UIEVENT_KEYDOWN:
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_BUTTONUP:
    case UIEVENT_DBLCLICK:
        return; // the line edit has them
    default:
        CLabelUI::DoEvent(event);
    }
}

// The line edit is a widget over the painted controls: floating controls painted after the edit
// (a drop-down list opened over it) are cut out of it, so neither its text nor its caret shows
// through them.
void CEditUI::MaskOverlay()
{
    CControlUI *root = m_pManager ? m_pManager->GetRoot() : nullptr;
    if (!m_edit || !root)
        return;
    const QRect own = m_edit->geometry();
    QRegion shown(QRect(QPoint(0, 0), own.size()));
    bool after = false;
    root->FindControl(
        [&](CControlUI *control) {
            if (control == this)
                after = true;
            else if (after && control->IsFloat() && control->IsVisible())
                shown -= control->GetPos().intersected(own).translated(-own.topLeft());
            return false;
        },
        UIFIND_VISIBLE);
    // An empty mask shows everything: a region outside the widget shows nothing.
    const QRegion mask = shown == QRegion(QRect(QPoint(0, 0), own.size())) ? QRegion()
                         : shown.isEmpty() ? QRegion(own.width(), own.height(), 1, 1)
                                           : shown;
    if (m_edit->mask() != mask) // painting again after a change of mask would not end
        m_edit->setMask(mask);
}

void CEditUI::PaintText(QPainter &painter)
{
    if (m_edit) {
        MaskOverlay(); // the line edit paints while it is up
        return;
    }
    const QRect rc = TextRect();
    const QFont font = m_pManager ? m_pManager->GetFont(m_iFont) : QFont();
    painter.save();
    painter.setFont(font);
    painter.setClipRect(m_rcItem, Qt::IntersectClip);
    if (m_sText.isEmpty()) {
        painter.setPen(QColor::fromRgba(m_dwTipColor));
        painter.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_sTipValue);
    } else {
        painter.setPen(CurrentTextColor());
        const QString text = m_bPasswordMode ? QString(m_sText.size(), kPasswordChar) : m_sText;
        painter.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter.restore();
}

void CEditUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("password"))
        SetPasswordMode(ParseBool(value));
    else if (name == QLatin1String("readonly"))
        SetReadOnly(ParseBool(value));
    else if (name == QLatin1String("maxchar"))
        SetMaxChar(value.toInt());
    else if (name == QLatin1String("tipvalue"))
        SetTipValue(value);
    else if (name == QLatin1String("tipvaluecolor"))
        m_dwTipColor = ParseColor(value);
    else if (name == QLatin1String("enablecontextmenu"))
        SetEnableContextMenu(ParseBool(value));
    else if (name == QLatin1String("enablecopy"))
        SetEnableCopy(ParseBool(value));
    else if (name == QLatin1String("enablepaste"))
        SetEnablePaste(ParseBool(value));
    else if (name == QLatin1String("enablecut"))
        SetEnableCut(ParseBool(value));
    else
        CLabelUI::SetAttribute(name, value);
}

} // namespace Tolv_DuiLib
