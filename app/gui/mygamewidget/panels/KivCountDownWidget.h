// The one-line countdown to the opening of a game's servers: a caption, then hours, minutes and
// seconds. Its view model owns the timers and every decision.
#pragma once

#include "KivCountDownWidgetViewModel.h"

#include <QWidget>

#include <memory>

class QLabel;

class KivCountDownWidget : public QWidget, public KivCountDownWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivCountDownWidget(int gameId, QWidget *parent = nullptr);
    ~KivCountDownWidget() override;

    void setVisible(bool visible) override;
    void showTime(int hours, int minutes, int seconds) override;

    KivCountDownWidgetViewModel *viewModel() const { return m_viewModel.get(); }

private:
    int m_gameId;
    std::shared_ptr<KivCountDownWidgetViewModel> m_viewModel;
    QLabel *m_caption;
    QLabel *m_gap;
    QLabel *m_hours;
    QLabel *m_minutes;
    QLabel *m_seconds;
};
