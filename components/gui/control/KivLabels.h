// Small labels: two text shades from the style sheet, a label with state styles, and an image
// label clipped to a rounded rectangle and cropped to the centre.
#pragma once

#include "ViewParams.h"

#include <QLabel>

class KivDarkOneLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KivDarkOneLabel(QWidget *parent = nullptr);
};

class KivDarkTwoLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KivDarkTwoLabel(QWidget *parent = nullptr);
};

// Switches its style sheet between "normalstyle", "hoverstyle", "pressedstyle" and
// "disabledstyle" of its map; an empty or missing style leaves the current sheet. Disabled, it
// only shows the disabled style and signals nothing.
class KivHoverLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KivHoverLabel(const ViewParams &styles, QWidget *parent = nullptr);
    ~KivHoverLabel() override;

    // Takes effect at the next state change.
    void setStyles(const ViewParams &styles);

signals:
    void hoverIn();
    void hoverOut();
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyStyle(const char *state);
    // Shows the disabled style when disabled; true then.
    bool showDisabled();

    ViewParams m_styles;
};

class KivMaskLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KivMaskLabel(float cropFactor, QWidget *parent = nullptr);
    ~KivMaskLabel() override;

    int m_radius = 0;
    // While non-zero, the overlay colour (white, alpha 31) covers the picture.
    int m_state = 0;

    // The part of a pixmap of `pixmapSize` drawn into a label of `labelSize`.
    static QRect sourceRect(const QSize &pixmapSize, const QSize &labelSize, float cropFactor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_cropFactor;
};
