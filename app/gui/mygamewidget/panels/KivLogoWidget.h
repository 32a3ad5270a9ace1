// A picture of the game page's panels and the notification cards, shown in a rounded mask label.
// The mask label is the first item of the widget's layout; callers put a placeholder picture on
// it, which a downloaded picture replaces.
#pragma once

#include <QLabel>
#include <QVariantMap>
#include <QWidget>

#include <string>

class KivLogoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KivLogoWidget(QWidget *parent = nullptr, const QVariantMap &params = {});

    // The corner radius of an existing mask label and the width of the mask's rim.
    void setMaskRadius(int radius, float rimWidth);
    // Creates the mask label once, with `size` and `cornerRadius`, at `alignment` in the layout.
    void setLogoLabel(QSize size, int alignment, int cornerRadius);
    // 1 while hovered, 0 otherwise, other values as the caller's kind of mask; repaints.
    void setMaskState(int state);
    int maskState() const { return m_maskState; }
    // Downloads the picture and shows it once it arrives; an empty address does nothing, a failed
    // download or bytes that are no picture leave the label as it is.
    void updateLogo(const std::string &address);

signals:
    // A download ended; `shown` when its picture replaced the label's.
    void logoUpdated(bool shown);

private:
    class MaskLabel;

    MaskLabel *m_label = nullptr;
    float m_rimWidth = 0;
    int m_maskState = 0;
};
