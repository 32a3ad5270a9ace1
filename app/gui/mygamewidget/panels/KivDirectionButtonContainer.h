// The carousel's two edge arrows, laid out over the view it decorates.
#pragma once

#include "SlideContainerBase.h"
#include "ViewParams.h"

#include <QObject>

class KivShadowDirectionWidget;
class QWidget;

class KivDirectionButtonContainer : public QObject, public slideview::ISlideContainerBase
{
    Q_OBJECT

public:
    KivDirectionButtonContainer(QWidget *view, const ViewParams &attributes);

    bool applyAttributes() override { return true; }
    void showButtons();
    void hideButtons();
    // Both shadows as high as the view at its edges, the arrows centred in them, `x` in from
    // the edge and `y` down.
    void layoutButtons(int x, int y);

    KivShadowDirectionWidget *left() const { return m_left; }
    KivShadowDirectionWidget *right() const { return m_right; }

private:
    QWidget *m_view;
    ViewParams m_attributes;
    KivShadowDirectionWidget *m_left;
    KivShadowDirectionWidget *m_right;
};
