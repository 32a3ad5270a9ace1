// The progress strip's view model: the edition's progress and speed reports, handed to the strip.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class T8ProgressViewModel : public QObject, public std::enable_shared_from_this<T8ProgressViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // `progress` moves the bar; `percent` (the progress itself when the pipeline sent none)
        // is the text's figure.
        virtual void onProgressUpdate(float progress, float percent, QString desc) = 0;
        virtual void onSpeedUpdate(QString text) = 0;
    };

    T8ProgressViewModel(int edition, Delegate *delegate);

    // Connects to the edition's K204 model.
    void setup();

private:
    const int m_edition;
    Delegate *m_delegate;
};
