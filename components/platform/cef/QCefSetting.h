// The settings of one web view: the frame rate of a windowless view and the colour shown before
// and behind the page.
#pragma once

#include <QColor>

class QCefSetting
{
public:
    // Kept as a value: Qt WebEngine renders at the display's rate.
    void setWindowlessFrameRate(int rate) { m_windowlessFrameRate = rate; }
    int windowlessFrameRate() const { return m_windowlessFrameRate; }

    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }

private:
    int m_windowlessFrameRate = 30;
    QColor m_backgroundColor = Qt::white;
};
