// Turns the install models' download status signals into changes of the download menu's list:
// an entry on a start, its removal on completion, cancel, uninstall or error.
#pragma once

#include <QObject>

#include <memory>

class KivMenuDownloadViewModel : public QObject,
                                 public std::enable_shared_from_this<KivMenuDownloadViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void prependItem(int gameId) = 0;
        virtual void removeItem(int gameId, int delayMs) = 0;
    };

    explicit KivMenuDownloadViewModel(Delegate *delegate);
    ~KivMenuDownloadViewModel() override;

    // Connects GameRegularModel's and AppRegularModel's status, GameStateModel's status and both
    // of its error signals.
    void attach();

public slots:
    void onDownloadEvent(int gameId, int status);
    void onGameStateUpdateStatus(int gameId, int status);
    void onError(int errorCode, int gameId);

private:
    Delegate *m_delegate;
};
