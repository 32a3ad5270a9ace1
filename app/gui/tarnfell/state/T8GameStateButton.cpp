/*
 * Draws the button as child widgets: an inner button with the art, an SVG with the state's text, a
 * badge and a corner toggle. setState picks the image from the display code, except in the start
 * state, where showStartImage picks it from the sign-in choice stored in RepositoryModel. Image
 * changes go through loadStatusImage and are followed by refit, which sizes the SVG widget to the
 * loaded file. A click on the inner button is raised again as this button's own click, while the
 * toggle handles its clicks itself.
 */
#include "T8GameStateButton.h"

#include "KivLabels.h"
#include "KivSvgWidget.h"
#include "LauncherConfig.h"
#include "LayoutUtil.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

#include <map>

namespace {

const QString kTextFolder = QStringLiteral(":/svg/svg/text/tarnfell/");

// Code 10 is left out on purpose, since its image depends on the stored sign-in choice. A code
// found neither here nor there, such as 14, leaves the current image in place.
const std::map<int, const char *> kStateImages = {
    {0, "download.svg"},     {1, "continue-download.svg"},  {3, "pause.svg"},
    {5, "update.svg"},       {6, "continue-update.svg"},    {7, "pause.svg"},
    {9, "uninstalling.svg"}, {11, "startgame_disable.svg"}, {12, "game-loading.svg"},
    {13, "started.svg"},     {15, "verifying.svg"},         {16, "repairing.svg"},
};

constexpr int kStartCode = 10;
constexpr int kDisabledCode = 11;

// The selectors match the inner button's object name, so renaming that button without changing
// this text would drop its art.
const QString kStartButtonStyle = QStringLiteral(
    "#startGameWidget{background: transparent; border-image: "
    "url(:/tarnfell/icon/tarnfell/button_bg_normal.png) 0 0 0 0 stretch stretch;}"
    "#startGameWidget:hover{border-image: "
    "url(:/tarnfell/icon/tarnfell/button_bg_hover.png) 0 0 0 0 stretch stretch;}"
    "#startGameWidget:pressed{border-image: "
    "url(:/tarnfell/icon/tarnfell/button_bg_press.png) 0 0 0 0 stretch stretch;}"
    "#startGameWidget:disabled{border-image: "
    "url(:/tarnfell/icon/tarnfell/button_bg_disable.png) 0 0 0 0 stretch stretch;}");

// One arg() call replaces all three %1 marks: with back set, the files are back_normal.png,
// back_hover.png and back_press.png.
QString qrToggleStyle(bool back)
{
    const QString stem = back ? QStringLiteral("back") : QStringLiteral("qrcode");
    return QStringLiteral(
               "#qrcodeBtn_tf {border: none;background-color:transparent;border-image: "
               "url(:/png/icon/tarnfell/qrcode/%1_normal.png) 0 0 0 0 stretch stretch;}"
               "#qrcodeBtn_tf:hover {border-image: url(:/png/icon/tarnfell/qrcode/%1_hover.png) 0 "
               "0 0 0 stretch stretch;}"
               "#qrcodeBtn_tf:pressed {border-image: url(:/png/icon/tarnfell/qrcode/%1_press.png) "
               "0 0 0 0 stretch stretch;}")
        .arg(stem);
}

// The holder paints no background in any of its three looks, which leaves the toggle's own art
// visible; hover and pressed also square the left corners.
ViewParams holderStyles()
{
    const QString transparent = QStringLiteral("background: transparent;");
    const QString square
        = QStringLiteral("border-top-left-radius: 0px; border-bottom-left-radius: 0px;");
    return {{QStringLiteral("normalstyle"), transparent},
            {QStringLiteral("hoverstyle"), transparent + square},
            {QStringLiteral("pressedstyle"), transparent + square}};
}

} // namespace

T8GameStateButton::T8GameStateButton(int edition, QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_edition(edition)
{
    m_badge = new QLabel(this);
    m_badge->setGeometry(270, 15, 16, 16);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(
        QStringLiteral("font-size: 12px; color: #EB2F39; background: #FFFFFF; border: none; "
                       "border-radius: 8px;"));
    m_badge->hide();

    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_startButton = new QPushButton(this);
    m_startButton->setObjectName(QStringLiteral("startGameWidget"));
    m_startButton->setFixedSize(290, 58);
    m_startButton->setStyleSheet(kStartButtonStyle);
    // The art takes the pointer (its hover and pressed looks); its click is this button's.
    connect(m_startButton, &QPushButton::clicked, this, &QPushButton::click);
    m_mainLayout->addWidget(m_startButton);

    m_startLayout = new QHBoxLayout(m_startButton);
    m_startLayout->setContentsMargins(0, 0, 0, 0);
    m_startLayout->setSpacing(8);
    // A matching spacer follows the image, and the equal pair keeps it centred whatever its width.
    m_startLayout->addSpacerItem(Util::createHSpacer(QSizePolicy::MinimumExpanding, 25));
    m_statusSvg = new KivSvgWidget(m_startButton);
    m_statusSvg->setObjectName(QStringLiteral("gameStatusSvgWidget"));
    m_statusSvg->setStyleSheet(QStringLiteral("#gameStatusSvgWidget{background: transparent}"));
    m_startLayout->addWidget(m_statusSvg, 0, Qt::AlignVCenter);
    m_startLayout->addSpacerItem(Util::createHSpacer(QSizePolicy::MinimumExpanding, 25));

    m_qrBackground = new QLabel(m_startButton);
    m_qrBackground->setPixmap(
        QPixmap(QStringLiteral(":/png/icon/tarnfell/qrcode/tarnfell_qrcode_bk.png"))
            .scaled(74, 58));
    m_qrBackground->setStyleSheet(QStringLiteral("background:transparent"));
    // 216 + 74 = 290, so the picture ends flush with the right edge of the 290 wide button.
    m_qrBackground->setGeometry(216, 0, 74, 58);
    m_qrBackground->hide();

    // The holder is a sibling of the inner button and is made after it, so it lies on top and a
    // click on the toggle does not also start the game.
    m_qrToggleHolder = new KivHoverLabel(holderStyles(), this);
    m_qrToggleHolder->setGeometry(0, 0, 32, 32);
    auto *holderLayout = new QHBoxLayout(m_qrToggleHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_qrToggle = new KivBasePushButton(m_qrToggleHolder);
    m_qrToggle->setObjectName(QStringLiteral("qrcodeBtn_tf"));
    m_qrToggle->setFixedSize(32, 32);
    holderLayout->addWidget(m_qrToggle);
    connect(m_qrToggle, &QPushButton::clicked, this, &T8GameStateButton::onQrcodeButtonClicked);
    // Takes up the choice stored earlier, so the toggle's look agrees with it from the beginning.
    // Without a repository the flag stays false.
    if (const auto repository = ModelProvider::getModel<RepositoryModel>();
        repository && repository->loginUseOtherAccount(gameId()))
        m_qrSignIn = true;
    styleQrToggle();

    m_qrToggleHolder->hide();
    setEnabled(true);
    loadStatusImage(QStringLiteral("download.svg"));
    refit();
}

T8GameStateButton::~T8GameStateButton() = default;

int T8GameStateButton::gameId() const
{
    return LauncherConfig::gameIdForEdition(m_edition);
}

void T8GameStateButton::setState(int displayCode)
{
    // Hidden first for every code, so that only the start branch can bring the toggle back. Code
    // 14, for example, keeps the image but still hides the toggle and enables the button.
    m_qrToggleHolder->hide();
    setEnabled(displayCode != kDisabledCode);
    if (displayCode == kStartCode) {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        if (games && games->getShowThirdPartyAccountLoginOption(gameId()))
            m_qrToggleHolder->show();
        showStartImage();
    } else if (const auto image = kStateImages.find(displayCode); image != kStateImages.end()) {
        loadStatusImage(QString::fromLatin1(image->second));
    }
    refit();
}

void T8GameStateButton::setBadge(int count)
{
    if (count <= 0) {
        m_badge->hide();
        return;
    }
    m_badge->setText(QString::number(count));
    m_badge->show();
}

void T8GameStateButton::onQrcodeButtonClicked()
{
    const int id = gameId();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Leaving before the flip keeps m_qrSignIn equal to the stored choice when a model is absent.
    if (!repository || !games)
        return;
    m_qrSignIn = !m_qrSignIn;
    repository->setSwitchAccountTipsClosed(id);
    // The instructions are asked for only when switching to QR sign-in, and only until the
    // repository has them marked as displayed.
    if (m_qrSignIn && !repository->isQrCodeQuestionWindowDisplayed(id))
        emit games->sigShowQrCodeQuestionWindow(id);
    styleQrToggle();
    // This has to come before showStartImage, which reads the stored choice and not m_qrSignIn;
    // the other way round it would draw the image of the previous choice.
    repository->setLoginUseOtherAccount(id, m_qrSignIn);
    showStartImage();
    if (repository->loginUseOtherAccount(id))
        emit games->sigSetQrCodeTipsVisible(id, false);
    refit();
}

void T8GameStateButton::showStartImage()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const bool qr = repository && repository->loginUseOtherAccount(gameId());
    m_qrBackground->setVisible(qr);
    loadStatusImage(qr ? QStringLiteral("start-game-qrcode.svg")
                       : QStringLiteral("start-game.svg"));
}

void T8GameStateButton::enterEvent(QEvent *event)
{
    emit hoverIn();
    KivBasePushButton::enterEvent(event);
}

void T8GameStateButton::leaveEvent(QEvent *event)
{
    emit hoverOut();
    KivBasePushButton::leaveEvent(event);
}

void T8GameStateButton::loadStatusImage(const QString &name)
{
    // The full path is kept because statusImage() reports it.
    m_statusImage = kTextFolder + name;
    m_statusSvg->load(m_statusImage);
}

void T8GameStateButton::styleQrToggle()
{
    m_qrToggle->setStyleSheet(qrToggleStyle(m_qrSignIn));
}

void T8GameStateButton::refit()
{
    // The size comes from the renderer, so this is right only after the new file has been loaded;
    // called earlier, it would fit the previous image.
    m_statusSvg->setFixedSize(m_statusSvg->renderer()->defaultSize());
    repolish(this);
}
