// The large button at the foot of a game's page: a main part (state icon and text image), a thin
// divider and a 48 px menu part, with a queue badge, a state dot, the QR-code sign-in switch and
// the clicks-disabled mask on top. It knows nothing of download or game states: its owner sets
// the images, colours and enabled parts and listens to its clicks and hover signals.
//
// While clicks are disabled the button shows a `LimitedAccessTip` under itself on the game's page;
// the tip is a child of the window, placed again whenever the window moves or resizes.
#pragma once

#include "svgbutton/KivBasePushButton.h"

#include <QPointer>

class KivHoverLabel;
class KivLottieLabel;
class KivSvgWidget;
class LimitedAccessTip;
class QHBoxLayout;
class QLabel;
class QTimer;

class KivGameStateButton : public KivBasePushButton
{
    Q_OBJECT
public:
    // Reads the game id from the leading digits of "gameId" (0 without any).
    explicit KivGameStateButton(QWidget *parent = nullptr, const ViewParams &params = {});
    ~KivGameStateButton() override;

    // True for the paths by which the game states name the captions, which the button draws from
    // the catalogue.
    static bool isCaption(const QString &textImagePath);
    // The path by which the game states name the caption `name` ("download", "start-game", ...):
    // named like a picture, drawn as text.
    static QString captionPicture(const QString &name);

    // Empty paths leave the text image or the icon as they are; an icon ending in ".json" plays
    // as an animation, anything else is shown as an svg. Captions are drawn as text in the
    // client's language, in the group style's colour for their "-y38" form (isCaption).
    void setIcon(const QString &textImagePath, const QString &iconPath, bool qrAvailable);
    void setStateColor(bool visible, const QString &color);
    // 0 or less hides the badge.
    void setQueuePosition(int position);
    // Applies the frame style and the menu icon; the colours do not change the button.
    void setProgressColor(const QString &first, const QString &second);
    // Enables or disables the menu part only.
    void setButtonsEnabled(bool enabled);
    void updateGameStateButtonDisableClick(bool disable);

    int gameId() const { return m_gameId; }
    const QString &menuIconName() const { return m_menuIconName; }
    // The menu part, whose clicks become clickedMenu.
    QPushButton *menuButton() const { return m_menuButton; }

signals:
    void hoverIn();
    void hoverOut();
    void clickedMenu();
    // 500 ms after the pointer came onto the main part and stayed there.
    void delayHoverIn();

public slots:
    void onQrcodeButtonClicked();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildWidget();
    void connectTipInputs();
    void applyFrameStyle();
    void setMenuIcon();
    void setupHoverTimer();
    void stopHoverTimer();
    void updateQrcodeButtonStyle();
    void showLimitedAccessTip();
    void hideLimitedAccessTip();
    void positionLimitedAccessTip();
    bool tipVisible() const;
    bool filterMenuButtonHover(QEvent *event);
    bool isGroup132Game() const;

    QHBoxLayout *m_rootLayout = nullptr;
    KivHoverLabel *m_mainPart = nullptr;
    QWidget *m_divider = nullptr;
    KivBasePushButton *m_menuButton = nullptr;
    KivBasePushButton *m_qrButton = nullptr;
    KivHoverLabel *m_qrFrame = nullptr;
    QHBoxLayout *m_startLayout = nullptr;
    QWidget *m_startGameWidget = nullptr;
    QWidget *m_disabledMask = nullptr;
    QPointer<LimitedAccessTip> m_limitedAccessTip;
    bool m_clicksDisabled = false;
    bool m_tipSuppressed = false;
    QPointer<QWidget> m_watchedWindow;
    KivLottieLabel *m_stateIcon = nullptr;
    KivSvgWidget *m_statusText = nullptr;
    ViewParams m_mainStyles;
    ViewParams m_menuStyles;
    KivHoverLabel *m_menuFrame = nullptr;
    QString m_menuIconName;
    QLabel *m_queueBadge = nullptr;
    QLabel *m_stateColorDot = nullptr;
    QLabel *m_qrBackground = nullptr;
    int m_gameId = 0;
    bool m_qrMode = false;
    QTimer *m_hoverTimer = nullptr;
};
