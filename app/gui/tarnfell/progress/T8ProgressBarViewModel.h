// The progress bar's view model: the milestones of the edition's download, and the bar's reset
// when a download is cancelled or completes or any edition of the title is uninstalled.
#pragma once

#include <QObject>

#include <memory>

class T8ProgressBarViewModel : public QObject,
                               public std::enable_shared_from_this<T8ProgressBarViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setMarks(float firstPercent, float secondPercent) = 0;
        virtual void setFirstPackageReached(bool reached) = 0;
        virtual void setProgressFraction(float fraction) = 0;
    };

    T8ProgressBarViewModel(int edition, Delegate *delegate);

    // Connects to the edition's K204 model and to the game library's uninstalls.
    void setup();

private:
    void reset();

    const int m_edition;
    Delegate *m_delegate;
};
