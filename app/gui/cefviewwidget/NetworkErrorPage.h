// The page shown in place of a web page that could not be reached: a picture, "No internet
// connection", a hint and a retry button.
#pragma once

#include <QWidget>

class NetworkErrorPage : public QWidget
{
    Q_OBJECT

public:
    explicit NetworkErrorPage(QWidget *parent = nullptr);

signals:
    // The retry button was clicked.
    void sigReconnect();
};
