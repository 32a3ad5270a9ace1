// The title dock's composite buttons: pills and the sign-in button built from inner labels that
// size themselves to their text on every resize, and the notification menu's tab.
#pragma once

#include "KivBasePushButton.h"

class KivHoverLabel;
class QHBoxLayout;
class QLabel;
class QMargins;
class QVBoxLayout;

// A pill whose inner row is as wide as its text plus `extraWidth` on every resize.
class KivPillButton : public KivBasePushButton
{
    Q_OBJECT
public:
    QLabel *textLabel() const { return m_textLabel; }

protected:
    KivPillButton(QLabel *textLabel, int extraWidth, const QMargins &margins, QWidget *parent);
    ~KivPillButton() override;
    QHBoxLayout *row() const { return m_row; }
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_textLabel;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_content;
    int m_extraWidth;
};

// A pill that reports the pointer's entering and leaving.
class KivHoverPillButton : public KivPillButton
{
    Q_OBJECT
signals:
    void sigEnter();
    void sigLeave();

protected:
    using KivPillButton::KivPillButton;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

class MoreGameButton : public KivHoverPillButton
{
    Q_OBJECT
public:
    explicit MoreGameButton(QWidget *parent = nullptr);
};

class MoreGameEntryButton : public KivPillButton
{
    Q_OBJECT
public:
    explicit MoreGameEntryButton(QWidget *parent = nullptr);
};

class UpgradeButton : public KivHoverPillButton
{
    Q_OBJECT
public:
    explicit UpgradeButton(QWidget *parent = nullptr);
};

// Shown only while nobody is signed in.
class KivAccountButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivAccountButton(QWidget *parent = nullptr);
    ~KivAccountButton() override;
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *avatar() const { return m_avatar; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_nameLabel;
    QLabel *m_avatar;
    QWidget *m_content;
};

// A tab of the notification menu: a text, a red selection bar and an unread counter.
class KivNotificationBarButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivNotificationBarButton(QWidget *parent = nullptr, const ViewParams &params = {});
    ~KivNotificationBarButton() override;

    void setText(const QString &text);
    // Below 1 hides the counter; above 99 shows "99+" at width 26; above 9 widens it to 22.
    void setUnreadCount(int count);

    KivHoverLabel *textLabel() const { return m_textLabel; }
    QLabel *unreadCount() const { return m_unreadCount; }
    QWidget *bottomLine() const { return m_bottomLine; }

public slots:
    void setSelected(bool selected);

private:
    QVBoxLayout *m_layout;
    QHBoxLayout *m_topLayout;
    QWidget *m_topWidget;
    QHBoxLayout *m_bottomLayout;
    QWidget *m_bottomWidget;
    QWidget *m_bottomLine;
    QLabel *m_unreadCount;
    KivHoverLabel *m_textLabel;
    ViewParams m_unselectedStyles;
    ViewParams m_selectedStyles;
};
