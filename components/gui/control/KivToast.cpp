/*
 * One label made on first use serves all toasts: a call refills, centres and shows it, and a
 * single-shot timer hides it.
 */
#include "KivToast.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

KivToast *KivToast::instance()
{
    static KivToast *toast = new KivToast; // lives with the application's windows
    return toast;
}

KivToast::KivToast()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("KivToast"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAlignment(Qt::AlignCenter);
    setMargin(12);
    m_hide.setSingleShot(true);
    m_hide.setInterval(kShowMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void KivToast::showToast(int kind, const QString &text)
{
    setProperty("kind", kind);
    setText(text);
    // The size has to fit the new text before rect() is read: a bubble of 200 x 50 over an 800 x
    // 600 window at (100, 100) lands at (400, 375).
    adjustSize();
    const QWidget *active = QApplication::activeWindow();
    QRect area;
    if (active)
        area = active->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect placed = rect();
    placed.moveCenter(area.center());
    move(placed.topLeft());
    show();
    raise();
    m_hide.start();
}
