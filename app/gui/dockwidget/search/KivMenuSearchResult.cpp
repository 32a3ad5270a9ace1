/*
 * Turns a search reply into the rows of the result panel and tells the panel how many there are.
 * setSearchText passes the text to the view model, and the reply comes back through the delegate
 * calls clearItems and then prependItems, in that order, since prependItems adds below the rows
 * already there. The rows are tracked in m_rows as well as in the layout, and
 * sigSearchResultUpdate goes out once they are built.
 */
#include "KivMenuSearchResult.h"

#include "KivMenuSearchResultItem.h"

#include <QDebug>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

// Five rows and the view-more row when the server reports more than this many matches.
constexpr int kMaxRowsWithoutMore = 6;
// With a total of 7 the list shows 5 matches plus the view-more row; with a total of 6 it shows
// the matches in the reply and no view-more row.
constexpr int kRowsWithMore = 5;

QWidget *separator()
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    auto *line = new QLabel;
    line->setFixedSize(595, 1);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,12%);"));
    layout->addWidget(line);
    return widget;
}

} // namespace

KivMenuSearchResult::KivMenuSearchResult(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivMenuSearchResultViewModel>(this))
    , m_rowsLayout(new QVBoxLayout)
    , m_rowsContainer(new QWidget)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("searchMenuScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_rowsContainer->setAttribute(Qt::WA_TranslucentBackground);
    m_rowsContainer->setStyleSheet(QStringLiteral("background: transparent;"));
    m_rowsContainer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->setAlignment(Qt::AlignTop);
    m_rowsContainer->setLayout(m_rowsLayout);
    scroll->setWidget(m_rowsContainer);
    layout->addWidget(scroll);
}

KivMenuSearchResult::~KivMenuSearchResult()
{
    qDebug() << "~KivMenuSearchResult";
}

void KivMenuSearchResult::setSearchText(QString text, int isFromEnterKey)
{
    m_viewModel->setSearchText(text, isFromEnterKey);
}

void KivMenuSearchResult::prependItems(const SearchTopNData &result, bool isFromEnterKey)
{
    const int count = int(result.list.size());
    if (count == 0) {
        // A count of 0 is still signalled, because the listening panel switches to its no-result
        // page on it.
        emit sigSearchResultUpdate(0, false, isFromEnterKey);
        if (isFromEnterKey)
            SPDLOG_INFO("[se] search return no item, fromEnterKey, so will not show result list view");
        else
            SPDLOG_INFO("[se] search Menu: no match item");
        return;
    }
    const bool hasMore = result.total > kMaxRowsWithoutMore;
    const int shown = hasMore ? kRowsWithMore : count;
    // hasMore comes from the total, not from the size of the list, so the second bound stops the
    // loop at the list's end when the reply carries fewer than five matches.
    for (int index = 0; index < shown && index < count; ++index) {
        auto *row = new KivMenuSearchResultItem(result.list[size_t(index)]);
        m_rowsLayout->addWidget(row);
        m_rows << row;
    }
    if (hasMore) {
        QWidget *line = separator();
        m_rowsLayout->addWidget(line);
        // The separator is recorded like a row, so clearItems removes it too.
        m_rows << line;
        m_moreItem = new KivMenuSearchResultMoreItem;
        connect(m_moreItem, &QPushButton::clicked, m_viewModel.get(),
                &KivMenuSearchResultViewModel::onMoreClicked);
        m_rowsLayout->addWidget(m_moreItem);
        m_rows << m_moreItem;
    }
    emit sigSearchResultUpdate(shown, hasMore, isFromEnterKey);
    SPDLOG_INFO("[se] update search result, count: {}, has more? {}", shown, hasMore);
}

void KivMenuSearchResult::clearItems()
{
    for (QWidget *row : m_rows) {
        const int index = m_rowsLayout->indexOf(row);
        if (index >= 0) {
            // takeAt hands over the layout item, and deleting that leaves the widget alive, so the
            // row is deleted separately.
            delete m_rowsLayout->takeAt(index);
            delete row;
        } else {
            row->deleteLater();
        }
    }
    m_rows.clear();
    // The view-more row was deleted through m_rows, so this pointer must not outlive it.
    m_moreItem = nullptr;
}
