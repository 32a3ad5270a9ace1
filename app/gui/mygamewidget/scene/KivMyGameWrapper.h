// The game scene's my-games area: the game page stack, or one of the four stages in front of it
// (no games, signed out, loading, network error), as its view model chooses.
#pragma once

#include "KivMyGameWrapperViewModel.h"

#include <QWidget>

#include <memory>

class KivEmptyWidget;
class KivGameWidgetWrapper;
class KivNoLoginWidget;
class LoadingGameWidget;
class NetworkErrorPage;
class QStackedWidget;
class QVBoxLayout;

class KivMyGameWrapper : public QWidget, public KivMyGameWrapperViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivMyGameWrapper(QWidget *parent = nullptr);
    ~KivMyGameWrapper() override;

    // The main window's calls on switching to the game scene and away from it.
    void whenShow();
    void whenHide();

    // Delegate
    void setStage(int stage) override;

    QStackedWidget *stages() const { return m_stages; }
    KivGameWidgetWrapper *gamePages() const { return m_gamePages; }
    LoadingGameWidget *loadingPage() const { return m_loadingPage; }
    NetworkErrorPage *errorPage() const { return m_errorPage; }
    KivMyGameWrapperViewModel *viewModel() const { return m_viewModel.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupUi();
    // The stage the area opens with; asks for the first brief list on the way.
    int firstStage();

    KivNoLoginWidget *m_noLoginPage = nullptr;
    KivEmptyWidget *m_emptyPage = nullptr;
    LoadingGameWidget *m_loadingPage = nullptr;
    NetworkErrorPage *m_errorPage = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QStackedWidget *m_stages = nullptr;
    KivGameWidgetWrapper *m_gamePages = nullptr;
    std::shared_ptr<KivMyGameWrapperViewModel> m_viewModel;
    bool m_shown = false;
};
