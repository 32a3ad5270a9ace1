// What the modal dialog bases share: the title bar inside their panel (title label, close and
// back buttons, an optional top widget) and dragging by the title bar. Each base owns one frame
// and forwards its title setters and mouse events to it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QMouseEvent;
class QPushButton;
class QVBoxLayout;
class QWidget;

class DialogFrame
{
public:
    struct Title
    {
        int fontSize;
        int barHeight;
        QMargins margins;
        Qt::Alignment alignment;
        QString styleTemplate; // one %1 for the font size in pixels
    };

    DialogFrame(QDialog *dialog, const Title &title, bool draggable);

    // Gives `panel` the content layout (zero margins and spacing) with the title bar first; the
    // title bar holds the close button, right-aligned, whose click rejects the dialog.
    void build(QWidget *panel);
    // A title-bar close button "closeButton" on `parent`: no focus, no default, rejects.
    QPushButton *newCloseButton(QWidget *parent) const;

    // The title setters run once: a dialog that has a title label keeps it unchanged.
    void setTitle(const QString &text);
    void setTitleWithoutClose(const QString &text);
    // A 24 x 24 icon first, then the title, elided on the right past `maxWidth` pixels.
    void setIconTitle(const QString &iconPath, const QString &text, int maxWidth);
    // A back button "backButton" first (its click calls `onBack`), then the title.
    void setBackTitle(const QString &text, QWidget *context, const std::function<void()> &onBack);
    void setTitleText(const QString &text);

    void setTopWidget(int height, QWidget *widget);
    QWidget *topWidget() const { return m_topWidget; }
    int topWidgetHeight() const { return m_topWidgetHeight; }
    // Lays the top widget at (50, 42), the dialog's width less 100, when there is one.
    void placeTopWidget() const;

    // Left press: reports a press outside the panel as a click outside, then starts a drag when
    // the dialog is draggable and the press lies on the title bar (on the top widget when the
    // title bar has no height). Move: follows the pointer while dragging. Release: ends it.
    void mousePress(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);

    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    QWidget *panel() const { return m_panel; }
    QWidget *titleBar() const { return m_titleBar; }
    QHBoxLayout *titleLayout() const { return m_titleLayout; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *backButton() const { return m_backButton; }
    QLabel *titleLabel() const { return m_titleLabel; }

private:
    QLabel *newTitleLabel(const QString &text);

    QDialog *m_dialog;
    Title m_title;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_panel = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_titleBar = nullptr;
    QPointer<QWidget> m_topWidget;
    QPoint m_dragAnchor;
    bool m_dragging = false;
    bool m_draggable;
    int m_topWidgetHeight = 32;
};

// The rectangle of `widget` in global coordinates.
QRect globalRect(const QWidget *widget);
// The sheet of a bold white title label "dialogTitleLabel" in the client's font families; %1 is
// the font size in pixels.
QString familyTitleStyleTemplate();
// Makes `background` the dark rounded panel "dialogEffectBackground" of the dialog bases, with
// their drop shadow; `border` is an extra CSS border declaration ("" for none).
void styleDialogBackground(QWidget *background, const QString &border = QString());
