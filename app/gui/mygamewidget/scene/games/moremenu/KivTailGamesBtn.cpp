/*
 * Keeps the button's look tied to m_selectedGameId, with -1 for no game, and hands the menu to its
 * view model. Qt's check state changes separately, so the look is set again whenever setChecked()
 * runs or the pointer leaves.
 */
#include "KivTailGamesBtn.h"

#include <QDebug>
#include <QIcon>
#include <QPixmap>

namespace {

const char kNormalImage[] = ":/svg/svg/mygame/ic_game_more_norm.svg";

} // namespace

KivTailGamesBtn::KivTailGamesBtn(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_viewModel(std::make_unique<KivTailGamesBtnViewModel>())
{
    // The style rules in applyLook() select the button by this name; without it neither the images
    // nor the hover rule would apply.
    setObjectName(QStringLiteral("gameItemWidgetMoreBtn"));
    setContentsMargins(0, 0, 0, 0);
    applyLook(false);
    setIconSize(QSize(32, 32));
    setCheckable(true);
    setIcon(QIcon(QPixmap(QString::fromLatin1(kNormalImage))));
}

KivTailGamesBtn::~KivTailGamesBtn()
{
    qDebug() << "~KivTailGamesBtn";
}

// Only the normal look has a hover rule, so a button that carries a game does not change under the
// pointer.
void KivTailGamesBtn::applyLook(bool pressed)
{
    if (pressed) {
        setStyleSheet(QStringLiteral(
            "QPushButton{padding:0px;}"
            "#gameItemWidgetMoreBtn{background:transparent;border-radius:0px;border:none;"
            "image:url(:/svg/svg/mygame/ic_game_more_press.svg);}"));
    } else {
        setStyleSheet(QStringLiteral(
            "QPushButton{padding:0px;}"
            "#gameItemWidgetMoreBtn{background:transparent;border-radius:0px;border:none;"
            "image:url(:/svg/svg/mygame/ic_game_more_norm.svg);}"
            "#gameItemWidgetMoreBtn:hover{image:url(:/svg/svg/mygame/ic_game_more_hover.svg);}"));
    }
}

void KivTailGamesBtn::applySelectedLook()
{
    applyLook(m_selectedGameId != -1);
}

void KivTailGamesBtn::setSelected(bool on)
{
    setChecked(on);
    // Has to follow setChecked(), which runs checkStateSet() and so sets the look from the old id:
    // turning on with the id still -1 would otherwise show the normal look. The caller sets the id
    // as well, or the next leaveEvent() brings the normal look back.
    applyLook(on);
    if (!on)
        m_selectedGameId = -1;
}

void KivTailGamesBtn::showGamesMenu(const QPoint &globalPos, int currentGameId,
                                    const std::vector<GameItemInfo> &games)
{
    m_viewModel->showGamesMenu(globalPos, currentGameId, games);
}

void KivTailGamesBtn::checkStateSet()
{
    KivBasePushButton::checkStateSet();
    applySelectedLook();
}

void KivTailGamesBtn::leaveEvent(QEvent *event)
{
    applySelectedLook();
    KivBasePushButton::leaveEvent(event);
}
