// The white card under a game's state button for games only test players may play: signed out it
// offers a sign-in link, signed in it says this account cannot test the game. The button
// refreshes, places, shows and hides it.
#pragma once

#include <QWidget>

class QLabel;

class LimitedAccessTip : public QWidget
{
    Q_OBJECT
public:
    explicit LimitedAccessTip(QWidget *parent = nullptr);
    ~LimitedAccessTip() override;

signals:
    // The text changed the tip's size; the owner places it again.
    void sigContentResized();

public slots:
    void refreshContent();

private:
    QLabel *m_label;
};
