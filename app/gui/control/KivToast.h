// The client's one toast: a dark bubble with an optional icon (1 success, 2 warning, 3 loading;
// any other kind none) and a text, shown 100 px below the top of the main window's page area for
// 2 s. A new toast replaces the one on screen. GUI thread only.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

class KivLottieLabel;
class QLabel;

class ToastDialog : public QDialog
{
public:
    static constexpr int kTextMaxWidth = 420;

    explicit ToastDialog(QWidget *parent);

    // Sets the icon for `kind`, sizes the bubble to the text and shows it over the main window,
    // which it then follows until `stopFollowing`.
    void arrange(int kind);
    void stopFollowing();

    QLabel *textLabel() const { return m_text; }
    KivLottieLabel *iconLabel() const { return m_icon; }

private:
    void follow();
    void placeOver(const QRect &area);

    QLabel *m_text = nullptr;
    KivLottieLabel *m_icon = nullptr;
    QMetaObject::Connection m_following;
};

class KivToast : public QObject
{
public:
    static constexpr int kArrangeDelayMs = 100;
    static constexpr int kShowMs = 2000;

    static KivToast *instance();

    void showToast(int kind, const QString &text);

    // The dialog, built again under the current main window when the last one is gone.
    ToastDialog *dialog();
    int hideTimerId() const { return m_hideTimer; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    KivToast();

    QPointer<ToastDialog> m_dialog;
    int m_hideTimer = 0;
};
