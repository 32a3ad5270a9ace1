// One edge of the carousel: a shadowed strip holding an arrow button.
#pragma once

#include "ViewParams.h"

#include <QWidget>

class KivBasePushButton;

class KivShadowDirectionWidget : public QWidget
{
    Q_OBJECT

public:
    // `direction` 0 is the left edge, 1 the right one.
    KivShadowDirectionWidget(int direction, QWidget *parent, const QString &buttonObjectName,
                             const QString &objectName, const ViewParams &attributes);

    void moveButton(int x, int y);
    QSize buttonSize() const;
    KivBasePushButton *button() const { return m_button; }

signals:
    void sigBtnClicked();

private:
    int m_direction;
    KivBasePushButton *m_button;
};
