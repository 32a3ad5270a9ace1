/*
 * Sends search texts to MyGamesModel and turns the replies into calls on the delegate.
 * setSearchText records the text as the latest one, and the reply handler compares its own
 * captured text with that before touching the rows. An accepted reply replaces the rows, opens the
 * store's search page if Enter started the search and there were matches, and reports non-empty
 * searches to BehaviorModel.
 */
#include "KivMenuSearchResultViewModel.h"

#include "BehaviorModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QDebug>

#include <spdlog/spdlog.h>

KivMenuSearchResultViewModel::KivMenuSearchResultViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

KivMenuSearchResultViewModel::~KivMenuSearchResultViewModel()
{
    qDebug() << "~KivMenuSearchResultViewModel";
}

void KivMenuSearchResultViewModel::setSearchText(QString text, int isFromEnterKey)
{
    m_lastSearchText = text;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    const bool enter = isFromEnterKey != 0;
    // weak_from_this needs this object to be held by a shared_ptr, as KivMenuSearchResult does.
    // The weak pointer lets a reply that arrives after the view model is gone be dropped.
    games->searchTopN(text.toStdString(), [weak = weak_from_this(), text,
                                           enter](ModelResult result, SearchTopNData data) {
        const auto self = weak.lock();
        if (!self)
            return;
        const std::string keyword = text.toLocal8Bit().toStdString();
        // Replies can arrive out of order: only the latest search's reply may show.
        if (text != self->m_lastSearchText) {
            SPDLOG_INFO("[se] drop the reply for keyword {}, a newer search is current", keyword);
            return;
        }
        // A failed search leaves the previous rows in place, since clearing happens further down.
        if (!result.ok || result.code != 200) {
            SPDLOG_ERROR("[se] search with keyword: {} failure, msg: {}", keyword, result.msg);
            return;
        }
        SPDLOG_INFO("[se] search with keyword: {} success, total: {}", keyword, data.total);
        // prependItems adds to the existing rows, so they go first. Two searches for the same text
        // both pass the check above, and this keeps the second reply from doubling the rows.
        self->m_delegate->clearItems();
        self->m_delegate->prependItems(data, enter);
        const auto games = ModelProvider::getModel<MyGamesModel>();
        if (!data.list.empty() && enter && games) {
            SPDLOG_INFO("[se] sig to open store search with key: {}", keyword);
            emit games->sigOpenStoreSearchPage(text);
        }
        if (!text.isEmpty()) {
            if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
                behavior->searchResultView(text, data.list.empty());
        }
    });
}

void KivMenuSearchResultViewModel::onMoreClicked()
{
    SPDLOG_INFO("[se] sig to open store search with key: {}",
                m_lastSearchText.toLocal8Bit().toStdString());
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigOpenStoreSearchPage(m_lastSearchText);
}
