/*
 * Shows the download list as a popup dialog with two stacked pages, an empty notice at index 0 and
 * the list at index 1. The list reports its entry count through sigDownloadStatusUpdate, and
 * updateMenu then picks the page, sets the height and emits sigMenuStatus. popupAt works the
 * height out again before showing, because the menu may open on a different screen. The menu hides
 * itself when it loses activation.
 */
#include "KivDownloadMenu.h"

#include "ControlStyle.h"
#include "DownloadMenuResources.h"
#include "KivMenuDownload.h"
#include "menu/KivPopupMenu.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kWidth = 595;
constexpr int kEmptyHeight = 392;
// The height is one kEntryHeight per entry plus kFrameHeight for the rest, so two entries give 140
// * 2 + 160 = 440.
constexpr int kEntryHeight = 140;
constexpr int kFrameHeight = 160;

} // namespace

KivMenuDownloadEmptyItem::KivMenuDownloadEmptyItem(QWidget *parent)
    : KivSvgWidget(parent, {})
    , m_icon(new QWidget(this))
    , m_text(new QLabel(kivTr("no-download-task-at-this-moment"), this))
{
    // The height is the exact sum of the parts: 64 for the icon, 8 for the spacing and 22 for the
    // text.
    setFixedSize(320, 94);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_icon->setObjectName(QStringLiteral("downloadEmptyIcon"));
    m_icon->setFixedSize(64, 64);
    m_icon->setAttribute(Qt::WA_StyledBackground);
    m_icon->setStyleSheet(QStringLiteral(
        "#downloadEmptyIcon{image:url(:/svg/svg/download/ic_inbox-archive.svg);}"));
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_text->setFixedSize(320, 22);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet(QStringLiteral(
        "font-size:14px;color:rgba(255,255,255,50%);background:transparent;"));
    layout->addWidget(m_text);
}

KivDownloadMenu::KivDownloadMenu(QWidget *parent)
    : KivDialog(parent, 14, 40, QMargins(16, 0, 16, 0), Qt::AlignLeft | Qt::AlignVCenter)
    , m_viewModel(std::make_shared<KivDownloadMenuViewModel>(this))
    , m_pages(new QStackedWidget)
{
    // Registers the art before the child widgets that refer to it are built.
    initDownloadMenuResources();
    setFixedWidth(kWidth);
    setMinimumHeight(304);
    setMaximumHeight(542);
    setTitle(kivTr("download-manager"));

    auto *separator = new QLabel;
    separator->setFixedSize(kWidth, 1);
    separator->setStyleSheet(QStringLiteral("background:rgba(255,255,255,12%);"));
    contentLayout()->addWidget(separator, 0, Qt::AlignHCenter);
    contentLayout()->addWidget(m_pages);
    contentLayout()->setAlignment(Qt::AlignTop);

    auto *emptyPage = new QWidget;
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->addWidget(new KivMenuDownloadEmptyItem, 0, Qt::AlignCenter);
    // The order of the addWidget calls fixes the page numbers that updateMenu uses: empty page 0,
    // list 1.
    m_pages->addWidget(emptyPage);
    setFixedHeight(kEmptyHeight);

    m_list = new KivMenuDownload;
    m_pages->addWidget(m_list);
    connect(m_list, &KivMenuDownload::sigDownloadStatusUpdate, this,
            &KivDownloadMenu::onUpdateMenu);

    m_pages->setObjectName(QStringLiteral("downloadMenuStackedWidget"));
    m_pages->setContentsMargins(2, 0, 2, 2);
    m_pages->setCurrentIndex(0);

    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigClickOutside, this,
            &QWidget::hide);
    // Comes last, so that the pages and the signal connections are ready for whatever the view
    // model reports.
    m_viewModel->attach();
}

KivDownloadMenu::~KivDownloadMenu() = default;

void KivDownloadMenu::popupAt(const QPoint &globalPos)
{
    KivPopupMenu::PopupOptions options;
    options.applyStabilizedOffset = false;
    // The screen under the point decides the height's cap before the placement measures it.
    if (QScreen *screen = KivPopupMenu::screenAt(globalPos); screen && screen != this->screen()) {
        // applyHeight measures screen(), so the window has to move to the target screen first.
        // There is no handle to move until the native window has been created.
        if (QWindow *window = windowHandle())
            window->setScreen(screen);
    }
    if (!m_empty && applyHeight(m_list->loadingCount()))
        m_list->setScrollBarNeeded(true);
    KivPopupMenu::showAt(this, globalPos, options);
}

void KivDownloadMenu::onUpdateMenu(int loadingCount)
{
    updateMenu(loadingCount);
}

// The flag sent with sigMenuStatus is true for an empty menu and false when the list is shown.
void KivDownloadMenu::updateMenu(int count)
{
    m_empty = count == 0;
    if (count <= 0) {
        setFixedHeight(kEmptyHeight);
        m_pages->setCurrentIndex(0);
        emit sigMenuStatus(true);
        return;
    }
    m_pages->setCurrentIndex(1);
    if (applyHeight(count))
        m_list->setScrollBarNeeded(true);
    emit sigMenuStatus(false);
}

// Sets the height for count entries, capped at the screen's available height, and returns whether
// the cap cut it, meaning the list has to scroll. With 1000 pixels available, 6 entries need
// exactly 1000 and fit, while 7 need 1140 and are cut to 1000. Without a screen nothing is capped
// and the result is false.
bool KivDownloadMenu::applyHeight(int count)
{
    const int wanted = kEntryHeight * count + kFrameHeight;
    const QScreen *shown = screen();
    const int available = shown ? shown->availableGeometry().height() : wanted;
    setFixedHeight(std::min(wanted, available));
    return wanted > available;
}

void KivDownloadMenu::hideMenu()
{
    hide();
    emit sigHide();
}

void KivDownloadMenu::changeEvent(QEvent *event)
{
    KivDialog::changeEvent(event);
    // ActivationChange arrives both when activation is gained and when it is lost; comparing with
    // the active window picks out the loss.
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() != this) {
        hideMenu();
        qDebug() << "+++++++++++++++++changeEvent";
    }
}

// The empty override keeps the base class's mouse move handling from running for this menu.
void KivDownloadMenu::mouseMoveEvent(QMouseEvent *)
{}
