/*
 * Builds a socials button whose icon arrives after the button itself. Both constructors store the
 * account, kind and game id before build() creates the labels, starts the icon fetch and connects
 * the click, which hands those stored values to socials::runTextIconAction. A successful fetch
 * reveals the icon through onIconDownloaded, and resizeEvent keeps the width tied to the text. The
 * round variant takes the same path with its own style sheet, no text label and a fixed game id.
 */
#include "FeedbackWidget.h"

#include "ControlStyle.h"
#include "Downloader.h"
#include "GameIdParams.h"
#include "SocialAccountKinds.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int kT8FeedbackGame = 28;

} // namespace

FeedbackWidget::FeedbackWidget(TextIconAccount account, int kind, QWidget *parent,
                               ViewParams params)
    : KivBasePushButton(parent, params)
    , m_account(std::move(account))
    , m_kind(kind)
{
    // Without params the game id stays 0, its default in the class.
    if (!params.isEmpty())
        setGameIdFromParams(params, m_gameId);
    build(false);
}

FeedbackWidget::FeedbackWidget(TextIconAccount account, int kind, QWidget *parent, T8Look)
    : KivBasePushButton(parent, {})
    , m_account(std::move(account))
    , m_kind(kind)
    , m_gameId(kT8FeedbackGame)
{
    build(true);
}

FeedbackWidget::~FeedbackWidget()
{
    qDebug() << "~FeedbackWidget";
}

void FeedbackWidget::build(bool t8)
{
    // Makes Qt repaint when the pointer enters or leaves, which the :hover rules below need.
    setAttribute(Qt::WA_Hover);
    auto *layout = new QHBoxLayout(this);
    if (t8) {
        // The selectors in the sheet match this object name, so the two have to change together.
        setObjectName(QStringLiteral("T8FeedbackWidget"));
        setStyleSheet(QStringLiteral(
            "#T8FeedbackWidget{width: 36px; height: 36px; border-radius: 18px;"
            " border-image: url(:/tarnfell/icon/tarnfell/social_bg_normal.png);}"
            "#T8FeedbackWidget:hover, #T8FeedbackWidget:pressed{"
            " border-image: url(:/tarnfell/icon/tarnfell/social_bg_hover.png);}"));
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    } else {
        setObjectName(QStringLiteral("FeedbackWidget"));
        setStyleSheet(QStringLiteral(
            "#FeedbackWidget{height: 36px; border-radius: 18px; background: #4D000000;"
            " border: 1px solid #1F000000;}"
            "#FeedbackWidget:hover, #FeedbackWidget:pressed{border: 1px solid white;}"));
        layout->setSpacing(4);
        layout->setContentsMargins(12, 9, 12, 9);
    }
    m_icon = new QLabel(this);
    m_icon->setFixedSize(t8 ? QSize(20, 20) : QSize(18, 18));
    m_icon->setScaledContents(true);
    m_icon->setStyleSheet(QStringLiteral("background-color: transparent"));
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
    // A hidden label takes no room in the layout, so no gap shows until the picture is there.
    m_icon->hide();
    if (!m_account.platform_icon.empty()) {
        fetchPicture(m_account.platform_icon, this, &FeedbackWidget::onIconDownloaded);
    }
    if (!t8) {
        m_text = new QLabel(QString::fromStdString(m_account.platform_name), this);
        // resizeEvent measures the text with this font, so its pixel size has to agree with the
        // 12px of the style sheet.
        QFont font = m_text->font();
        font.setPixelSize(12);
        font.setFamilies(fontFamilies());
        m_text->setFont(font);
        m_text->setStyleSheet(
            QStringLiteral("background: transparent; font-size:12px; color:#F5F5F5"));
        layout->addWidget(m_text);
    }
    connect(this, &FeedbackWidget::clicked, this, [this, t8] {
        socials::runTextIconAction(m_account, m_kind, m_gameId, !t8);
    });
}

void FeedbackWidget::onIconDownloaded(bool success, std::string, std::string out_content)
{
    if (!success)
        return;
    m_icon->show();
    QPixmap picture;
    if (decodePicture(out_content, picture))
        m_icon->setPixmap(picture);
}

void FeedbackWidget::resizeEvent(QResizeEvent *event)
{
    KivBasePushButton::resizeEvent(event);
    // The round variant has no text label and keeps the size its style sheet gives it.
    if (!m_text)
        return;
    const int width = QFontMetrics(m_text->font()).boundingRect(m_text->text()).width();
    // The 46 pixels are the side margins (12 + 12), the spacing (4) and the icon (18), so a text
    // 48 wide gives a button of 94. The width depends on the text alone, so the resize caused here
    // settles at once.
    setFixedWidth(width + 46);
    m_text->setFixedWidth(width);
}

// The params are ignored: the T8Look constructor sets the game id to 28 whatever the caller
// passes.
T8FeedbackWidget::T8FeedbackWidget(TextIconAccount account, int kind, QWidget *parent,
                                   ViewParams)
    : FeedbackWidget(std::move(account), kind, parent, T8Look{})
{
}

T8FeedbackWidget::~T8FeedbackWidget()
{
    qDebug() << "~T8FeedbackWidget";
}
