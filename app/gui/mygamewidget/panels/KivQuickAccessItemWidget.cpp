/*
 * Builds a button with a dot and a name that either opens a link or has a menu attached. The
 * item's `qrcode` decides: when it is filled, the constructor builds a menu with the QR picture
 * and one row per link, and the button's own click handler opens nothing. When it is empty, there
 * is no menu and a click opens the item's `url`. Both kinds of link go through the same helper.
 */
#include "KivQuickAccessItemWidget.h"

#include "KivMainViewManager.h"
#include "KivSocialQRWidget.h"
#include "KivSvgWidget.h"
#include "LinkOpener.h"
#include "MainWindow.h"
#include "menu/KivMenu.h"

#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QUrl>

namespace {

// Scales to at most 4 by 4 px, the fixed size of the dot label.
QPixmap dot(const QString &path)
{
    return QPixmap::fromImage(
        QImage(path).scaled(4, 4, Qt::KeepAspectRatio, Qt::FastTransformation));
}

void openLink(const std::string &address)
{
    // Tolerant parsing lets Qt correct some common mistakes in an address, such as unescaped
    // spaces.
    Util::openExternalLink(QUrl(QString::fromStdString(address), QUrl::TolerantMode));
}

} // namespace

KivQuickAccessItemWidget::KivQuickAccessItemWidget(QuickAccessItem item, QWidget *parent,
                                                   ViewParams params)
    : KivBasePushButton(parent, params)
    , m_item(std::move(item))
{
    // Makes Qt repaint the button when the pointer enters or leaves, which hover styling relies
    // on.
    setAttribute(Qt::WA_Hover);
    // The name lets style sheets tell highlighted items from normal ones.
    setObjectName(m_item.highlight ? QStringLiteral("quickAccessHighlightItemWidget")
                                   : QStringLiteral("quickAccessItemWidget"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignCenter);

    if (!m_item.qrcode.empty()) {
        // The menu is given the main window as parent, not this button, so the button's area does
        // not clip it.
        m_menu = new KivMenuClickWidget(getMainWindow());
        m_menu->setFixedWidth(180);
        auto *picture = new KivSocialQRWidget(m_item.qrcode);
        picture->setFixedSize(172, 172);
        m_menu->addItem(picture);
        for (size_t i = 0; i < m_item.links.size(); ++i) {
            const NamedLink &link = m_item.links[i];
            auto *row = new VertMenuItem(QString::fromStdString(link.name), 180);
            // Copied so that the handler does not depend on `m_item`, which goes with this button
            // while the menu has another parent. The row is the connection's context, so the
            // handler ends with the row.
            const std::string address = link.url;
            connect(row, &VertMenuItem::clicked, row, [address] { openLink(address); });
            m_menu->addItem(row);
            // Separators go between rows only: three links get two, a single link none.
            if (i + 1 < m_item.links.size())
                m_menu->addSeparator();
        }
        m_menu->setAnchorWidget(this);
        m_menu->hide();
    }

    auto *dotLabel = new QLabel(this);
    dotLabel->setFixedSize(4, 4);
    layout->addWidget(dotLabel, 0, Qt::AlignRight);
    m_name = new QLabel(QString::fromStdString(m_item.name), this);
    auto *shadow = new QGraphicsDropShadowEffect(m_name);
    shadow->setBlurRadius(1);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 76));
    m_name->setGraphicsEffect(shadow);
    layout->addWidget(m_name, 0, Qt::AlignLeft);
    if (m_item.highlight) {
        m_name->setObjectName(QStringLiteral("quickAccessHighlightText"));
        m_name->setStyleSheet(QStringLiteral("#quickAccessHighlightText{color: #1AE8DB;}"));
        dotLabel->setPixmap(dot(QStringLiteral(":/svg/svg/mygame/dot_hight.svg")));
    } else {
        m_name->setObjectName(QStringLiteral("quickAccessText"));
        m_name->setStyleSheet(QStringLiteral("#quickAccessText{color: #FFFFFF;}"));
        dotLabel->setPixmap(dot(QStringLiteral(":/svg/svg/mygame/dot_normal.svg")));
    }
    // `m_item` is read at click time, and `this` as context ends the connection with the button.
    connect(this, &KivQuickAccessItemWidget::clicked, this, [this] {
        if (m_item.qrcode.empty())
            openLink(m_item.url);
    });
}

KivQuickAccessItemWidget::~KivQuickAccessItemWidget()
{
    qDebug() << "~KivQuickAccessItemWidget";
}
