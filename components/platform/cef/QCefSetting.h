// The settings of one web view: the colour shown before and behind the page (transparent works),
// whether images load, and the frame rate of a windowless view.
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

    // Whether the page loads its images by itself.
    void setImageLoading(bool enabled) { m_imageLoading = enabled; }
    bool imageLoading() const { return m_imageLoading; }

private:
    int m_windowlessFrameRate = 30;
    QColor m_backgroundColor = Qt::white;
    bool m_imageLoading = true;
};
