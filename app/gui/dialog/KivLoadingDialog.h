// The modal progress of removing a whole game or one of its DLCs. The opener constructs it after
// the player confirmed, calls startUninstall and runs it; it accepts when the game library
// reports that this removal finished or was cancelled, and has no time-out and no buttons. The
// close button, Escape and a passive logout close it with 0 while the removal goes on. Another
// wait (the client exit's for the data moves) gives its own title and line, and has no close
// button.
#pragma once

#include "DialogBase.h"

#include <QObject>

#include <climits>
#include <memory>

class KivLoadingDialogViewModel : public QObject,
                                  public std::enable_shared_from_this<KivLoadingDialogViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivLoadingDialogViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {}

    Delegate *delegate() const { return m_delegate; }

private:
    Delegate *m_delegate;
};

class KivLoadingDialog : public DialogBase, public KivLoadingDialogViewModel::Delegate
{
    Q_OBJECT
public:
    // The content id of the whole game; any other value is a DLC id.
    static constexpr int kWholeGame = INT_MAX;

    explicit KivLoadingDialog(QWidget *parent);
    KivLoadingDialog(QWidget *parent, const QString &title, const QString &text);
    ~KivLoadingDialog() override;

    void startUninstall(int gameId, int contentId);

public slots:
    void onUninstalled(int gameId, int gameContentId);

private:
    // The panel with the spinner and `text` beside it; no title yet.
    KivLoadingDialog(QWidget *parent, const QString &text);

    int m_gameId = 0;
    int m_contentId = 0;
    std::shared_ptr<KivLoadingDialogViewModel> m_viewModel;
};
