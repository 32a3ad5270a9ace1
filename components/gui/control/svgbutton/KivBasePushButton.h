// The base of the client's push buttons: it keeps a view parameter map, never takes keyboard
// focus and shows the pointing hand while the pointer is over it. The look comes from the
// application style sheet, by object name.
#pragma once

#include "ViewParams.h"

#include <QPushButton>

class KivBasePushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KivBasePushButton(QWidget *parent = nullptr, const ViewParams &params = {});
    ~KivBasePushButton() override;

    const ViewParams &params() const { return m_params; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ViewParams m_params;
};

// Sets "isMax" on a maximise button (false when `restored`), re-polishes and repaints it.
void setMaximizedProperty(QWidget *widget, bool restored);

// Re-applies the style sheet after a dynamic property changed.
void repolish(QWidget *widget);
