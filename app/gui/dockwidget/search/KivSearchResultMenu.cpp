/*
 * Sizes, fills and shows the result panel of the search field. KivSearchResultBase supplies the
 * framed box, and KivSearchResultMenu puts two pages in it, the no-result row and the match list.
 * setSearchText passes the text to the list; once the list has its rows, its signal reaches
 * onUpdateMenu, which picks the page, sets the height and may show the panel. A non-empty
 * m_searchText is a condition for showing: hideMenu clears it, so a reply arriving after that
 * updates the page but does not reopen the panel.
 */
#include "KivSearchResultMenu.h"

#include "KivMenuSearchResult.h"
#include "KivMenuSearchResultItem.h"
#include "menu/KivPopupMenu.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 400;
constexpr int kEmptyHeight = 48;
constexpr int kRowHeight = 52;
// The list's margins of 4 above and below make the 8 of kRowsExtra. This value adds the view-more
// row of 40 and the separator of 5 (a 1-pixel line with 2 above and below), 53 in all.
constexpr int kMoreRowsExtra = 53;
constexpr int kRowsExtra = 8;

QVBoxLayout *bareLayout(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

KivSearchResultBase::KivSearchResultBase(QWidget *parent)
    : QWidget(parent)
    , m_frame(new QWidget)
    , m_content(new QWidget)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
    bareLayout(this)->addWidget(m_frame);
    m_frame->setObjectName(QStringLiteral("searchDialogEffectBackground"));
    m_frame->setAttribute(Qt::WA_StyledBackground);
    m_frame->setStyleSheet(QStringLiteral("#searchDialogEffectBackground{background: #323339;"
                                          " border-radius: 4px; border: 1px solid #5C5C5C;}"));
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_content);
    m_content->setObjectName(QStringLiteral("searchDialogBackgroundWidget"));
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_contentLayout = bareLayout(m_content);
}

KivSearchResultBase::~KivSearchResultBase()
{
    qDebug() << "~KivSearchResultBase";
}

void KivSearchResultBase::mousePressEvent(QMouseEvent *event)
{
    const QRect content(m_content->mapToGlobal(QPoint(0, 0)), m_content->size());
    // Both the rectangle and the press are in global coordinates. The signal travels through
    // MyGamesModel, to which KivSearchResultMenu connects its own hide.
    if (event->button() == Qt::LeftButton && !content.contains(event->globalPos())) {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigClickOutside();
    }
    QWidget::mousePressEvent(event);
}

// The event is neither passed to the base class nor ignored, so a key press that reaches the panel
// stops here instead of moving on to the parent.
void KivSearchResultBase::keyPressEvent(QKeyEvent *)
{
}

KivSearchResultMenu::KivSearchResultMenu(QWidget *parent)
    : KivSearchResultBase(parent)
    , m_viewModel(std::make_shared<KivSearchResultMenuViewModel>(this))
    , m_pages(new QStackedWidget)
    , m_resultList(new KivMenuSearchResult)
{
    setFixedWidth(kWidth);
    setFixedHeight(kEmptyHeight);
    auto *empty = new KivMenuSearchResultEmptyItem;
    empty->setFixedSize(kWidth, kEmptyHeight);
    // The order of adding fixes the indices onUpdateMenu uses: 0 is the no-result page, 1 the
    // list.
    m_pages->addWidget(empty);
    m_pages->addWidget(m_resultList);
    contentLayout()->addWidget(m_pages);
    connect(m_resultList, &KivMenuSearchResult::sigSearchResultUpdate, this,
            &KivSearchResultMenu::onUpdateMenu);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigClickOutside, this, &QWidget::hide);
}

int KivSearchResultMenu::currentPage() const
{
    return m_pages->currentIndex();
}

void KivSearchResultMenu::setSearchText(QString text, int isFromEnterKey)
{
    m_searchText = text;
    m_resultList->setSearchText(text, isFromEnterKey);
}

void KivSearchResultMenu::hideMenu()
{
    m_searchText.clear();
    // A row the player clicked holds the focus; hiding it would hand the focus back to the field,
    // which would search its text again and reopen the panel.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    hide();
    emit sigHide();
}

void KivSearchResultMenu::onUpdateMenu(int loadingCount, bool hasMore, bool isFromEnterKey)
{
    m_empty = loadingCount == 0;
    if (loadingCount <= 0) {
        setFixedHeight(kEmptyHeight);
        m_pages->setCurrentIndex(0);
        emit sigMenuStatus(true);
    } else {
        m_pages->setCurrentIndex(1);
        // Five matches with a view-more row give 5 * 52 + 53 = 313; three matches without one give
        // 3 * 52 + 8 = 164.
        setFixedHeight(loadingCount * kRowHeight + (hasMore ? kMoreRowsExtra : kRowsExtra));
        emit sigMenuStatus(false);
    }
    // A search started with Enter closes the panel even when it has matches; the page and height
    // above are updated all the same.
    if (isFromEnterKey) {
        hideMenu();
        return;
    }
    QWidget *parent = parentWidget();
    if (parent && parent->isVisible() && !m_searchText.isEmpty())
        KivPopupMenu::showInParentAt(this, parent, m_anchor, KivPopupMenu::PopupOptions{});
}

void KivSearchResultMenu::changeEvent(QEvent *event)
{
    // When window activation changes and the panel is not the active window, it closes through
    // hideMenu, which also clears the text and emits sigHide.
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() != this) {
        hideMenu();
        qDebug() << "+++++++++++++++++changeEvent";
    }
}
