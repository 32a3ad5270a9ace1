// The strip's bar: a 6 px bar in tenths of a percent with a moving lead, and two milestone marks
// above it (the first package, then the second) whose pictures tell whether the progress is
// short of them, near them or past them.
#pragma once

#include "T8ProgressBarViewModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QSvgWidget;

class T8ProgressBar : public QWidget, public T8ProgressBarViewModel::Delegate
{
    Q_OBJECT

public:
    explicit T8ProgressBar(int edition, QWidget *parent = nullptr);
    ~T8ProgressBar() override;

    // The bar follows `percent` (0 to 100).
    void setProgressPercent(float percent);
    void setMarksHidden(bool hidden);

    // The view model's delegate.
    void setMarks(float firstPercent, float secondPercent) override;
    void setFirstPackageReached(bool reached) override;
    void setProgressFraction(float fraction) override;

    float progress() const { return m_progress; }
    QLabel *firstMark() const { return m_firstMark; }
    QLabel *secondMark() const { return m_secondMark; }
    QProgressBar *bar() const { return m_bar; }
    QSvgWidget *lead() const { return m_lead; }
    // The art a mark shows now.
    static QString markImage(const QLabel *mark);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLead();
    void placeMarks();
    static void showImage(QLabel *mark, const char *path);

    std::shared_ptr<T8ProgressBarViewModel> m_viewModel;
    float m_progress = 0;
    float m_firstPercent = -10.0f;
    float m_secondPercent = -10.0f;
    bool m_firstReached = false;
    QLabel *m_firstMark;
    QLabel *m_secondMark;
    QProgressBar *m_bar;
    QSvgWidget *m_lead;
};
