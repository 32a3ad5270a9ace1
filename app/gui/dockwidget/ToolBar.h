// The 56-pixel bar across the top of the main window: the logo with its hidden home button, the
// title dock, and the minimise, maximise and close buttons. It owns the bar's background (by the
// store page's scroll position, or the game pages' dimmed black that fades while the games strip
// rolls), handles the main window's full screen, and publishes the scene it shows in
// GlobalSignalModel::sceneType.
#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class KivCloseButton;
class KivHomeButton;
class KivMaxButton;
class KivMinButton;
class KivSvgWidget;
class KivTitleDockWidget;
class QHBoxLayout;
class QPropertyAnimation;
class QTimer;
class QVBoxLayout;

class ToolBar : public QWidget
{
public:
    explicit ToolBar(QWidget *parent);

    void applyScene(int scene);
    void applyScrollBackground(bool atTop);
    void animateBackground(bool isUp);
    void fadeHomeButton(bool out, int seconds);
    void checkExistOnDownloading();

    int scene() const { return m_scene; }
    QWidget *topContainer() const { return m_topContainer; }
    QWidget *separator() const { return m_separator; }
    KivMaxButton *maxButton() const { return m_maxButton; }
    KivMinButton *minButton() const { return m_minButton; }
    KivCloseButton *closeButton() const { return m_closeButton; }
    KivSvgWidget *logoContainer() const { return m_logoContainer; }
    KivHomeButton *homeButton() const { return m_homeButton; }
    KivTitleDockWidget *titleDock() const { return m_titleDock; }
    QVariantAnimation *backgroundAnimation() const { return m_backgroundAnimation; }

private:
    void setupUi();
    void setupLogo();
    void setupWindowButtons();
    void connectModels();
    void onRolledUp(int gameId, bool isUp);
    void onFullScreen(bool full);
    void onClose();
    void setMaxState(bool maximized);
    void setTopStyle(const QString &background);
    // The title dock shows its more-games mode (the tab area hidden) and the channel package
    // keeps its functions: the home button may show.
    bool homeButtonAllowed() const;
    void revealHomeButton();
    void concealHomeButton();

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_topContainer = nullptr;
    QHBoxLayout *m_topLayout = nullptr;
    QWidget *m_separator = nullptr;
    KivTitleDockWidget *m_titleDock = nullptr;
    QWidget *m_topRightContainer = nullptr;
    KivMinButton *m_minButton = nullptr;
    KivMaxButton *m_maxButton = nullptr;
    KivCloseButton *m_closeButton = nullptr;
    KivSvgWidget *m_logoContainer = nullptr;
    KivSvgWidget *m_logoFull = nullptr;
    KivHomeButton *m_homeButton = nullptr;
    QTimer *m_homeTimer = nullptr;
    QPointer<QPropertyAnimation> m_homeAnimation;
    QPointer<QVariantAnimation> m_backgroundAnimation;
    int m_scene = 0;
    bool m_atTop = true;
};
