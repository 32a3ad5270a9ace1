// The client's toast: a plain bubble with a text, shown for 2 s over the active window (the
// primary screen without one). Kinds 1 success, 2 warning, 3 loading; the kind is kept on the
// bubble ("kind" property) for its style. GUI thread only.
#pragma once

#include <QLabel>
#include <QTimer>

class KivToast : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kShowMs = 2000;

    static KivToast *instance();

    // Shows `text` (a new text replaces the shown one and restarts the 2 s).
    void showToast(int kind, const QString &text);

private:
    KivToast();

    QTimer m_hide;
};
