/*
 * Offers an install folder while this game's first install is still ahead. The constructor only
 * wires the box to the models and hides it when it is not needed; the contents are built later,
 * when a size reply or an edition's init data names this game. A click on the path button runs the
 * shared folder dialog, which is given the game id and the path label, and its result leaves
 * through clicked. A hide signal for the game takes the box off the page without destroying it.
 */
#include "T8PathSelectWidget.h"

#include "GameStateModel.h"
#include "K204Model.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PathRow.h"

#include <QCursor>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

T8PathSelectWidget::T8PathSelectWidget(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
{
    // Nothing in this class shows the box again: building the contents later does not undo this
    // hide.
    if (!isFirstInstall())
        hide();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigFetchGameSizeAck, this,
            &T8PathSelectWidget::onUpdateGameInfo);
    // The signal of any edition may arrive first, and the handler sorts them out by game id. Only
    // the raw pointer goes to connect, so the connection does not keep a model alive.
    for (int edition = 0; edition <= 3; ++edition)
        connect(K204Model::modelForEdition(edition).get(), &K204Model::sigInitDataFinish, this,
                &T8PathSelectWidget::onUpdateGameInfo);
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigHidePathSelectUI,
            this, &T8PathSelectWidget::onHidePathSelectUI);
}

T8PathSelectWidget::~T8PathSelectWidget() = default;

bool T8PathSelectWidget::isFirstInstall() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Without the model the answer is no, which keeps the box hidden and unbuilt.
    return games && games->isChannelFirstInstall(m_gameId);
}

QString T8PathSelectWidget::shownPath() const
{
    return m_pathLabel ? m_pathLabel->text() : QString();
}

void T8PathSelectWidget::onUpdateGameInfo(int gameId)
{
    // Several signals lead here, so m_built stops a second one from adding all the children again.
    // The first install is checked anew because it may have happened since the constructor ran.
    if (gameId != m_gameId || m_built || !isFirstInstall())
        return;
    m_built = true;
    setupPathT8();
}

void T8PathSelectWidget::onHidePathSelectUI(int gameId)
{
    if (gameId == m_gameId)
        hide();
}

void T8PathSelectWidget::setupPathT8()
{
    setFixedSize(290, 96);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("pathcontainer"));
    setStyleSheet(
        QStringLiteral("#pathcontainer{background: #80000000; border: 1px solid #33FFFFFF}"));

    // The backing is placed by hand, not by the layout: 288 px wide at x = 1 leaves 1 px free on
    // each side of the 290 px box for its border.
    auto *backing = new QLabel(this);
    backing->setAttribute(Qt::WA_StyledBackground);
    backing->setFixedSize(288, 34);
    backing->setStyleSheet(QStringLiteral("background: #66000000"));
    backing->move(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    auto *title = new QLabel(this);
    title->setFixedSize(290, 36);
    title->setScaledContents(true);
    title->setStyleSheet(QStringLiteral(
        "background: transparent; border-image: url(:/tarnfell/icon/tarnfell/path_title.png)"));
    layout->addWidget(title, 0, Qt::AlignTop);
    backing->stackUnder(title);
    // The box may already be on screen when this runs, and a child created then stays hidden until
    // it is shown. A layout does that for its own widgets, but the backing is in none.
    backing->show();
    auto *separator = new QLabel(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background:#33ffffff"));
    layout->addWidget(separator);
    layout->addSpacing(14);

    auto *pathButton = new QPushButton(this);
    pathButton->setFixedSize(266, 30);
    pathButton->setCursor(Qt::PointingHandCursor);
    pathButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;border-image: "
        "url(:/tarnfell/icon/tarnfell/path_to_show_normal.png)}"
        "QPushButton:hover{border-image: url(:/tarnfell/icon/tarnfell/path_to_show_hover.png)}"
        "QPushButton:pressed{border-image: "
        "url(:/tarnfell/icon/tarnfell/path_to_show_press.png)}"));
    layout->addWidget(pathButton, 0, Qt::AlignTop | Qt::AlignHCenter);

    // The labels lie on top of the button, but a plain QLabel ignores mouse presses, so a click on
    // either text still reaches the button.
    auto *row = new QHBoxLayout(pathButton);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setContentsMargins(8, 0, 8, 0);
    m_pathLabel = new QLabel(pathButton);
    m_pathLabel->setObjectName(QStringLiteral("labelPath1"));
    m_pathLabel->setStyleSheet(
        QStringLiteral("#labelPath1{color: #F5F5F5; background: transparent}"));
    QFont font(QStringLiteral("FZBeiWeiKaiShu-S19"));
    font.setPixelSize(18);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    m_pathLabel->setFont(font);
    m_pathLabel->setFixedWidth(182);
    pathrow::showDefaultPath(m_gameId, {}, m_pathLabel);
    row->addWidget(m_pathLabel);
    row->addStretch(0);
    auto *change = new QLabel(QStringLiteral("修改"), pathButton);
    change->setObjectName(QStringLiteral("labelPath2"));
    change->setStyleSheet(QStringLiteral(
        "#labelPath2{color: #333333; background: transparent; font-family: FZBeiWeiKaiShu-S19; "
        "font-size: 18px; font-weight: 400; line-height: 26px; text-align: left}"));
    row->addWidget(change);
    connect(pathButton, &QPushButton::clicked, this, &T8PathSelectWidget::chooseFolder);
}

void T8PathSelectWidget::chooseFolder()
{
    // Accepted: the folder is the install path, its parent the default games folder.
    const int result = pathrow::browse(m_gameId, m_pathLabel);
    // Sent for a cancelled dialog too, so a receiver has to look at the value before it acts.
    emit clicked(result == QDialog::Accepted ? 1 : result);
}
