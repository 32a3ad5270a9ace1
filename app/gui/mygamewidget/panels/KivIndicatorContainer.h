// The carousel's indicator bar: one segment per picture, in picture order; hovering a segment
// asks for its picture.
#pragma once

#include "SlideContainerBase.h"
#include "ViewParams.h"

#include <QColor>
#include <QList>
#include <QWidget>

class KivIndicatorButton;
class QHBoxLayout;

class KivIndicatorContainer : public QWidget, public slideview::ISlideContainerBase
{
    Q_OBJECT

public:
    KivIndicatorContainer(QWidget *parent, const ViewParams &attributes);

    // With a non-empty map: segment size, spacing, colours and segment name from it.
    bool applyAttributes() override;
    // A segment for the picture now at `position` (past the end: the last); the segments after
    // it move up one. The bar hides while it holds at most one segment.
    void insertItem(int position);
    // Removes the segment at `position`; the segments after it move down one. Any other
    // position does nothing.
    void removeItem(int position);
    // The segment of `index` is active, every other one not.
    void setCurrentIndex(int index);

    const QList<KivIndicatorButton *> &items() const { return m_items; }
    QColor normalColour() const { return m_normalColour; }

signals:
    void sigItemActivated(int index);
    void sigItemDisActivated(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Segment indexes are their positions.
    void renumber();

    QHBoxLayout *m_layout;
    QList<KivIndicatorButton *> m_items;
    int m_spacing = 8;
    QSize m_itemSize{24, 2};
    QColor m_normalColour{255, 255, 255, 128};
    QColor m_selectedColour{Qt::white};
    QString m_itemObjectName;
    ViewParams m_attributes;
};
