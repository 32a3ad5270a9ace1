// The one-line note that the game runs in the Android emulator, with its icon; 38 px high.
#pragma once

#include <QWidget>

class KivSvgWidget;
class QLabel;

class KivNuboSupportView : public QWidget
{
    Q_OBJECT
public:
    explicit KivNuboSupportView(QWidget *parent);

    QLabel *label() const { return m_label; }

private:
    KivSvgWidget *m_icon;
    QLabel *m_label;
};
