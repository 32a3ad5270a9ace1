// Every full game page: turns show and hide events into the page hooks whenShow and whenHide,
// and calls whenShow only while the main window shows its game scene.
#pragma once

#include <QWidget>

class QStackedLayout;

class GameWidgetBase : public QWidget
{
    Q_OBJECT

public:
    explicit GameWidgetBase(QWidget *parent = nullptr);

public slots:
    // The page has become visible in the game scene.
    virtual void whenShow() = 0;
    // The page has been hidden.
    virtual void whenHide() = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

// A stacked layout without margins or spacing.
QStackedLayout *createStackedLayout();
