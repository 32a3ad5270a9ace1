// The modal dialog bases. DialogBase: a frameless, translucent, window-modal dialog whose overlay
// (dimmed when it fits the main window) holds a centred panel with a title bar and a close
// button; it drags by the title bar when it has no parent, is rejected on a passive logout and,
// when it fits the main window, takes the content area's size and position at every show.
// MessageDialogBase adds a body and a row of stock buttons; TextDialogBase one rich-text body
// whose links go to the link opener.
#pragma once

#include "DialogFrame.h"

#include <QDialog>
#include <QMargins>
#include <QString>

class MainWindow;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class DialogBase : public QDialog
{
    Q_OBJECT

public:
    // `mainWindow` may be null; with it and `fitToMainWindow` the dialog covers the content area.
    DialogBase(QWidget *parent, int titleFontSize, int titleBarHeight, const QMargins &titleMargins,
               Qt::Alignment titleAlignment, MainWindow *mainWindow, bool fitToMainWindow);
    ~DialogBase() override;

    // Shows the logo mask only over a shown logo panel of game 37 while the page is rolled up;
    // fits and centres the dialog on the content area; shows and raises it and brings its
    // parent's window to the front.
    virtual void showDialog();

    void setTitle(const QString &text);
    // As setTitle with the dialog's title alignment; hides the close button on every call.
    void setTitleWithoutClose(const QString &text);
    void setContentWidth(int width);
    void setContentHeight(int height);

    QLabel *titleLabel() const { return m_frame.titleLabel(); }
    QPushButton *closeButton() const { return m_frame.closeButton(); }
    QWidget *titleBar() const { return m_frame.titleBar(); }
    QWidget *panel() const { return m_frame.panel(); }
    QWidget *overlay() const { return m_overlay; }
    QLabel *logoMask() const { return m_logoMask; }

signals:
    void backward();

public slots:
    void open() override;
    int exec() override;
    void onPassiveLogout();

protected:
    enum class Look { Flat, Framed };
    DialogBase(QWidget *parent, int titleFontSize, int titleBarHeight, const QMargins &titleMargins,
               Qt::Alignment titleAlignment, MainWindow *mainWindow, bool fitToMainWindow,
               Look look);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    DialogFrame &frame() { return m_frame; }
    QVBoxLayout *contentLayout() const { return m_frame.contentLayout(); }
    QHBoxLayout *titleLayout() const { return m_frame.titleLayout(); }

private:
    DialogFrame m_frame;
    QWidget *m_overlay;
    QLabel *m_logoMask;
    MainWindow *m_mainWindow;
    bool m_fitToMainWindow;
};

class MessageDialogBase : public DialogBase
{
    Q_OBJECT

public:
    // Title 16 px bold in a 48 px bar (margins 20, 12, 16, 12), on the client's main window.
    MessageDialogBase(QWidget *parent, bool fitToMainWindow, bool hasButtonRow);
    ~MessageDialogBase() override;

    // A 24 x 24 icon, then the title, elided past 380 px; nothing when the title is set.
    void setIconTitle(const QString &iconPath, const QString &text);
    // A stock button that accepts (confirm) or rejects (cancel), whatever its text says, added
    // to the row in call order; null when the dialog has no button row.
    QPushButton *addConfirmButton(int style, const QString &text);
    QPushButton *addCancelButton(int style, const QString &text);

protected:
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }

private:
    QPushButton *addButton(int style, const QString &text);

    QVBoxLayout *m_bodyLayout;
    QHBoxLayout *m_buttonRow = nullptr;
    bool m_hasButtonRow;
};

class TextDialogBase : public MessageDialogBase
{
    Q_OBJECT

public:
    static constexpr int kWidth = 480;
    static constexpr int kMinimumHeight = 258;

    explicit TextDialogBase(QWidget *parent = nullptr, bool fitToMainWindow = true);
    ~TextDialogBase() override;

    // Rich text; its links open through the link opener (web links only).
    void setText(const QString &text);
    QString text() const;
    QLabel *textLabel() const { return m_text; }
    bool sizesToMainWindow() const { return m_fitToMainWindow; }

private:
    void onLinkHovered(const QString &link);

    QLabel *m_text;
    bool m_fitToMainWindow;
};

// A new horizontal or vertical box layout with zero margins and spacing, not yet set on a widget.
QHBoxLayout *newHBoxLayout();
QVBoxLayout *newVBoxLayout();
