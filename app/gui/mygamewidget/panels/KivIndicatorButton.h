// One segment of the carousel's indicator bar: hovering it activates its picture.
#pragma once

#include "ViewParams.h"
#include "svgbutton/KivBasePushButton.h"

#include <QColor>

class KivIndicatorButton : public KivBasePushButton
{
    Q_OBJECT

public:
    KivIndicatorButton(int index, const QSize &size, const QColor &activeColour,
                       const QColor &normalColour, const QString &objectName,
                       const ViewParams &attributes, QWidget *parent);

    int index() const { return m_index; }
    // The segment's position among its bar's segments changed.
    void setIndex(int index) { m_index = index; }
    bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void signalActivated(int index);
    void signalDisActivated(int index);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    QColor m_activeColour;
    QColor m_normalColour;
    bool m_active = false;
};
