// The title dock's composite buttons: pills and the sign-in button built from inner labels that
// size themselves to their text on every resize, and the notification menu's tab.
#pragma once

#include "KivBasePushButton.h"

class KivHoverLabel;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class MoreGameButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit MoreGameButton(QWidget *parent = nullptr);
    ~MoreGameButton() override;
    QLabel *textLabel() const { return m_textLabel; }

signals:
    void sigEnter();
    void sigLeave();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_textLabel;
    QWidget *m_content;
};

class MoreGameEntryButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit MoreGameEntryButton(QWidget *parent = nullptr);
    ~MoreGameEntryButton() override;
    QLabel *textLabel() const { return m_textLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_logo;
    QLabel *m_textLabel;
    QLabel *m_arrow;
    QWidget *m_content;
};

class UpgradeButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit UpgradeButton(QWidget *parent = nullptr);
    ~UpgradeButton() override;
    QLabel *textLabel() const { return m_textLabel; }

signals:
    void sigEnter();
    void sigLeave();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_textLabel;
    QWidget *m_content;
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
