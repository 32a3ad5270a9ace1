// The progress line's view model: the edition's status, speed and pause/cancel reports, and the
// cancel confirmation whose answer goes back to the pipeline.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class T8ProgressInfoViewModel : public QObject,
                                public std::enable_shared_from_this<T8ProgressInfoViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setStatusText(QString text) = 0;
        virtual void setSpeedText(QString text) = 0;
        virtual void setCancelHidden(bool hidden) = 0;
        virtual void setPauseHidden(bool hidden) = 0;
        virtual void clearTexts() = 0;
    };

    explicit T8ProgressInfoViewModel(Delegate *delegate);

    // Stores the edition and connects to its K204 model.
    void onAttached(int edition);
    // Asks whether to cancel the download; an accepted answer cancels it.
    void confirmCancel();

public slots:
    void onConfirmCanel();
    void onConfirmCancelInDowngradeMode();

private:
    Delegate *m_delegate;
    int m_edition = 0;
};
