// The client's one top-level window: a frameless, translucent window whose body is a grid of
// see-through margin strips around the central scene window, with the friends sidebar in a side
// column, a drop shadow around the centre and a logo panel that slides out over the top-left
// corner for one title. It cuts its own shape, remembers its size, answers the web pages'
// queries and carries out what its view model asks (MainWindowViewModelDelegate).
#pragma once

#include "KivBaseWindow.h"
#include "MainWindowParts.h"

#include <QBitmap>
#include <QMutex>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class ClipWidget;
class QGraphicsOpacityEffect;
class QGridLayout;

class MainWindow : public KivBaseWindow, public MainWindowViewModelDelegate
{
    Q_OBJECT

public:
    static constexpr int kLogoGameId = 37;
    static constexpr QRect kLogoExpanded{0, 0, 468, 192};

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shown maximised when it was, else normal; activated and fitted to its screen. On a screen
    // smaller than the window's minimum the window keeps its minimum at the area's top-left.
    void restoreAndActivate();
    // Resizes the window to the stored size, fitted to its screen and centred; a maximised
    // window stays as it is.
    void resizeWindowByDefault();
    // Raises the window above the others once, without taking the focus.
    void flashTopmost();
    // Restored when minimised, else activated; then raised above the others once.
    void comeForward();

    // The central area as a global rectangle (with the side panel while the sidebar shows).
    QRect contentGeometry() const;
    // The same area in window coordinates, past the left and top strips; floats take it.
    QRect floatWidgetGeometry() const;
    // The logo panel every float panel stays under; null when there is none.
    QWidget *logoPanel() const;
    bool isLogoPanelShown() const;
    // The central window shows the game scene.
    bool isGameScene() const;
    // The central scene window; null without installed parts.
    MainWindowCentral *centralWindow() const { return m_central; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QWidget *pushDialog() const { return m_pushDialog; }
    bool isAnimationIdle() const { return m_animationIdle; }

    // Web type 0: the store scene shows and the window is not minimised; 1: the game scene shows
    // a web game page (stage 4) and the window is not minimised. Other types are refused.
    bool isWebVisible(int webType) const;
    // Whether the game page of `gameId` may play its background video (1 and 81 are one game).
    bool canPlayBackgroundVideo(int gameId) const;
    // What the view model answers; false without one.
    bool downloadToolApp(int toolAppId);

    // MainWindowViewModelDelegate
    void prepareForExit() override;
    void animate(bool expand) override;
    void setRolledUp(bool rolledUp) override;
    void setShownFlag(bool shown) override;
    void flipRollState(int gameId, bool rolled) override;

    // Where restoreAndActivate puts a window that does not fit an available area smaller than
    // its minimum; none when the area holds the minimum.
    static std::optional<QPoint> smallScreenTopLeft(const QRect &available, const QSize &minimum);

public slots:
    void onClip();
    // True shows the friends sidebar, false hides it.
    void onFold(bool isFold);
    void onAnimate(bool expand);
    void onFirstSight();
    void onWindowTitleChanged(const QString &title);
    void onResized();
    void onSizeChanging(QSize size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void onNonClientPress() override;

private:
    void createStrips(MainWindowParts *parts);
    void createLogoPanel(MainWindowParts *parts);
    void createShadow();
    void syncFloatGeometry();
    void recordUiView();
    QRect widenedBySidePanel(QRect rect) const;

    std::shared_ptr<MainWindowModel> m_viewModel;
    QGridLayout *m_grid = nullptr;
    ClipWidget *m_leftStrip = nullptr;
    ClipWidget *m_topStrip = nullptr;
    ClipWidget *m_bottomStrip = nullptr;
    ClipWidget *m_sidePanel = nullptr;
    ClipWidget *m_rightStrip = nullptr;
    QWidget *m_friendsSidebar = nullptr;
    QWidget *m_centralCell = nullptr;
    MainWindowCentral *m_central = nullptr;
    QWidget *m_shadow = nullptr;
    QPointer<QWidget> m_logoPanel;
    QGraphicsOpacityEffect *m_logoOpacity = nullptr;
    QBitmap m_logoMask;
    QPointer<QSystemTrayIcon> m_trayIcon;
    QPointer<QWidget> m_pushDialog;
    bool m_firstSightPending = false;
    bool m_animationIdle = true;
    bool m_stateChangeGuard = false;
    bool m_shownOnce = false;
    QMutex m_sizeMutex;
};
