/*
 * Builds one round account button and chooses its behaviour from the account's display_type: 1
 * opens a web link on click, 2 or 3 prepares a menu anchored to the button, and other values are
 * only logged. Both looks run through build(), which varies the style sheet and the font of the
 * menu rows. The button hides itself while it is built, and onIconDownloaded shows it once the
 * icon's download succeeds.
 */
#include "KivSocialItemWidget.h"

#include "Downloader.h"
#include "KivMainViewManager.h"
#include "KivSocialQRWidget.h"
#include "KivSvgWidget.h"
#include "MainWindow.h"
#include "SocialAccountKinds.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <spdlog/spdlog.h>

KivSocialItemWidget::KivSocialItemWidget(PlatformDisplay account, QWidget *parent,
                                         ViewParams attributes)
    : KivBasePushButton(parent, attributes)
    , m_account(std::move(account))
{
    build(false);
}

// The unnamed T8Look argument carries no data; it only selects this overload, so that
// T8SocialItemWidget gets build(true).
KivSocialItemWidget::KivSocialItemWidget(PlatformDisplay account, QWidget *parent,
                                         ViewParams attributes, T8Look)
    : KivBasePushButton(parent, attributes)
    , m_account(std::move(account))
{
    build(true);
}

KivSocialItemWidget::~KivSocialItemWidget()
{
    qDebug() << "~KivSocialItemWidget";
}

void KivSocialItemWidget::build(bool t8)
{
    // Qt then repaints the button when the pointer enters or leaves, which the :hover images rely
    // on.
    setAttribute(Qt::WA_Hover);
    // Must match the #socialItemWidget selectors below. Both looks use this one name, so renaming
    // it here alone would drop either style.
    setObjectName(QStringLiteral("socialItemWidget"));
    setStyleSheet(
        t8 ? QStringLiteral("#socialItemWidget{width: 36px; height: 36px; border-radius: 18px;"
                            " border-image: url(:/tarnfell/icon/tarnfell/social_bg_normal.png);}"
                            "#socialItemWidget:hover, #socialItemWidget:pressed{"
                            " border-image: url(:/tarnfell/icon/tarnfell/social_bg_hover.png);}")
           : QStringLiteral("#socialItemWidget{width: 36px; height: 36px; border-radius: 18px;"
                            " border-image: url(:/svg/svg/socials/default.svg);}"
                            "#socialItemWidget:hover{border-image: url(:/svg/svg/socials/hover.svg);}"
                            "#socialItemWidget:pressed{"
                            " border-image: url(:/svg/svg/socials/press.svg);}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(20, 20);
    m_icon->setScaledContents(true);
    m_icon->setStyleSheet(QStringLiteral("background-color: transparent"));
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
    // Hidden before the fetch starts, since the show() in onIconDownloaded has to come last. With
    // an empty platform_icon no fetch starts and the button stays hidden.
    hide();
    if (!m_account.platform_icon.empty()) {
        fetchPicture(m_account.platform_icon, this, &KivSocialItemWidget::onIconDownloaded);
    }
    const int kind = m_account.display_type;
    if (kind == 1) {
        setToolTip(QString::fromStdString(m_account.platform_name));
        connect(this, &KivSocialItemWidget::clicked, this,
                [this] { socials::openWebLink(m_account.display_data.url); });
    } else if (kind == 2 || kind == 3) {
        // The menu is handed the main window rather than this button; m_menu is a QPointer, so it
        // turns null when the menu is deleted elsewhere.
        m_menu = new KivMenuWidget(getMainWindow());
        m_menu->setFixedWidth(180);
        if (!m_account.display_data.qrcode.empty()) {
            auto *picture = new KivSocialQRWidget(m_account.display_data.qrcode);
            picture->setFixedSize(172, 195);
            m_menu->addItem(picture);
        }
        const auto &links = m_account.display_data.links;
        for (size_t i = 0; i < links.size(); ++i) {
            auto *row = new VertMenuItem(QString::fromStdString(links[i].name), 180);
            if (t8)
                row->setStyleSheet(QStringLiteral("font-family: FZBeiWeiKaiShu-S19"));
            // The row's handler keeps its own copy of the address, so a click does not reach back
            // into this button's m_account.
            const std::string address = links[i].url;
            connect(row, &VertMenuItem::clicked, row, [address] { socials::openWebLink(address); });
            m_menu->addItem(row);
            // Separators go between rows only: three links get two, a single link gets none.
            if (i + 1 < links.size())
                m_menu->addSeparator();
        }
        m_menu->setAnchorWidget(this);
        m_menu->hide();
    } else {
        SPDLOG_CRITICAL("Social Type Error: {}", kind);
    }
}

// A failed download leaves the button as it was. Only bytes that decode as a picture reach the
// label and are then written to the download cache under their address.
void KivSocialItemWidget::onIconDownloaded(bool success, std::string url,
                                           std::string out_content)
{
    if (!success)
        return;
    show();
    QPixmap picture;
    if (!decodePicture(out_content, picture))
        return;
    m_icon->setPixmap(picture);
    Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
}

// Adds no behaviour of its own; the tag passed to the base constructor makes the whole difference.
T8SocialItemWidget::T8SocialItemWidget(PlatformDisplay account, QWidget *parent,
                                       ViewParams attributes)
    : KivSocialItemWidget(std::move(account), parent, attributes, T8Look{})
{
}

T8SocialItemWidget::~T8SocialItemWidget()
{
    qDebug() << "~T8SocialItemWidget";
}
