/*
 * Builds one menu row as a checkable button whose icon and name sit in an inner container. The
 * icon starts as a loading picture and is replaced when the download calls onIconDownloaded, by
 * the game's picture or by an error picture. The name stays empty until setElidedName is called. A
 * mouse release on the container is turned into a click of the button, and the clicked signal then
 * announces the record's game id through MyGamesModel.
 */
#include "KivMenuGameItem.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PictureFetch.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kIconSize = 28;
// Half the name label's width: the name gets three times this less three dot widths.
constexpr int kElideThird = 52;

const char kLoadingIcon[] = ":/svg/game/svg/mygame/ic_game_loading.svg";
const char kErrorIcon[] = ":/svg/game/svg/mygame/ic_game_error.svg";

} // namespace

KivMenuGameItem::KivMenuGameItem(const GameItemInfo &record, QWidget *parent,
                                 const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_innerLayout(new QHBoxLayout)
    , m_container(new QWidget(this))
    , m_iconLabel(new QLabel(m_container))
    , m_nameLabel(new QLabel(m_container))
    , m_record(record)
{
    setFixedSize(204, 40);
    setObjectName(QStringLiteral("KivMenuGameItem"));
    applyCheckedStyle(false);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_container);
    // Transparent, because the container fills the whole button and would otherwise cover the
    // highlight drawn by the button's own style.
    m_container->setStyleSheet(QStringLiteral("border:none; background: transparent"));
    m_container->setLayout(m_innerLayout);
    m_innerLayout->setAlignment(Qt::AlignLeft | Qt::AlignHCenter);
    m_innerLayout->setContentsMargins(12, 6, 12, 6);
    m_innerLayout->setSpacing(8);

    m_iconLabel->setFixedSize(kIconSize, kIconSize);
    m_iconLabel->setStyleSheet(QStringLiteral("border-radius:8px; background:transparent;"));
    m_iconLabel->setPixmap(QPixmap(QString::fromLatin1(kLoadingIcon))
                               .scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
    m_innerLayout->addWidget(m_iconLabel);

    m_nameLabel->setObjectName(QStringLiteral("gameNameLabel"));
    m_nameLabel->setScaledContents(true);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setFixedHeight(18);
    m_nameLabel->setMaximumWidth(156);
    m_nameLabel->setStyleSheet(QStringLiteral(
        "#gameNameLabel{font-size:13px; color:#FFFFFF; background:transparent; text-align:left;}"));
    m_innerLayout->addWidget(m_nameLabel);

    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The model is looked up at the time of the click, and without one the click announces
    // nothing.
    connect(this, &QPushButton::clicked, this, [this] {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigTailGamesMenuSelected(m_record.gameId);
    });
    m_container->installEventFilter(this);
    // Without an address no request is made, and the loading picture stays.
    if (!m_record.iconUrl.isEmpty())
        fetchPicture(m_record.iconUrl.toStdString(), this, &KivMenuGameItem::onIconDownloaded);
}

KivMenuGameItem::~KivMenuGameItem() = default;

void KivMenuGameItem::applyCheckedStyle(bool checked)
{
    // Each call replaces the whole style sheet. The highlighted one has no hover rule, so pointing
    // at a highlighted entry does not change it.
    setStyleSheet(checked
                      ? QStringLiteral("QPushButton{padding:12px;}"
                                       "#KivMenuGameItem{background:rgba(255,255,255,20%);"
                                       "border-radius:0px;border:none;}")
                      : QStringLiteral("QPushButton{padding:12px;}"
                                       "#KivMenuGameItem{background:transparent;"
                                       "border-radius:0px;border:none;}"
                                       "#KivMenuGameItem:hover{background:rgba(255,255,255,12%);"
                                       "border-radius:0px;}"));
}

void KivMenuGameItem::setElidedName(const QString &name)
{
    // Measured in the font of the label's style sheet.
    m_nameLabel->ensurePolished();
    const QFontMetrics metrics = m_nameLabel->fontMetrics();
    const int dot = metrics.horizontalAdvance(QStringLiteral("...").at(0));
    // With a dot 4 pixels wide the name may take 3 * (52 - 4) = 144 pixels of the label's 156.
    // Longer names are cut there.
    m_nameLabel->setText(metrics.elidedText(name, Qt::ElideRight, 3 * (kElideThird - dot),
                                            Qt::TextWrapAnywhere));
}

void KivMenuGameItem::onIconDownloaded(bool success, std::string url, std::string out_content)
{
    QPixmap picture;
    if (success && decodePicture(out_content, picture)) {
        // The picture keeps its proportions, so one of 56 x 28 becomes 28 x 14 and is not
        // stretched.
        m_iconLabel->setPixmap(picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation));
        // Only bytes that decoded as a picture are handed to the cache, so a broken answer is not
        // passed on.
        Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
    } else {
        m_iconLabel->setPixmap(QPixmap(QString::fromLatin1(kErrorIcon)));
    }
}

bool KivMenuGameItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::MouseButtonRelease) {
        // Consuming the release matters: left alone, it would travel on to the button and could
        // click it a second time.
        click();
        return true;
    }
    return KivBasePushButton::eventFilter(watched, event);
}

void KivMenuGameItem::checkStateSet()
{
    // Qt has already stored the new state when setChecked gets here, so isChecked() gives the
    // value to style for.
    KivBasePushButton::checkStateSet();
    applyCheckedStyle(isChecked());
}
