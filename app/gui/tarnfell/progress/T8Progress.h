// The progress strip at the foot of the T8 page, 82 px high: the text line and its controls above
// the bar, both following the edition's pipeline. The page shows or hides it.
#pragma once

#include "T8ProgressViewModel.h"

#include <QWidget>

#include <memory>

class T8ProgressBar;
class T8ProgressInfo;

class T8Progress : public QWidget, public T8ProgressViewModel::Delegate
{
    Q_OBJECT

public:
    explicit T8Progress(int edition, QWidget *parent = nullptr);
    ~T8Progress() override;

    // Hides or shows the bar's milestone marks and the line's auto-start button.
    void setExtrasHidden(bool marksHidden, bool autoStartHidden);

    // The view model's delegate.
    void onProgressUpdate(float progress, float percent, QString desc) override;
    void onSpeedUpdate(QString text) override;

    T8ProgressInfo *info() const { return m_info; }
    T8ProgressBar *bar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<T8ProgressViewModel> m_viewModel;
    T8ProgressInfo *m_info;
    T8ProgressBar *m_bar;
};
