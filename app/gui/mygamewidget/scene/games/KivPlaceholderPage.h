// The layout that the empty-library and signed-out pages share: a picture, a title, a line of
// text and one button, centred in the free height of a dark page. The button never takes the
// keyboard focus.
#pragma once

#include "ViewParams.h"

#include <QWidget>

class KivBasePushButton;

class KivPlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        const char *picture;  // a resource path
        const char *titleKey; // catalogue keys
        const char *textKey;
        const char *buttonKey;
    };

    KivPlaceholderPage(QWidget *parent, const ViewParams &params, const Content &content);

protected:
    KivBasePushButton *button() const { return m_button; }

private:
    const ViewParams m_params;
    KivBasePushButton *m_button;
};
