// The scroll area of the network check's item list: dark, framed, with a slim vertical bar.
#pragma once

#include <QScrollArea>

class KivNetWorkCheckScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit KivNetWorkCheckScrollArea(QWidget *parent = nullptr);
    ~KivNetWorkCheckScrollArea() override;

public slots:
    void onVScrollValueChanged(int value);
    void onHScrollValueChanged(int value);

protected:
    // A plain widget's resize: the list keeps the size the dialog fixes.
    void resizeEvent(QResizeEvent *event) override;
};
