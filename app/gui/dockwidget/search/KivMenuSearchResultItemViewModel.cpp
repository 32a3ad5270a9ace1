/*
 * Loads one match's icon and routes its click. fetchIcon starts the download, and onIconDownloaded
 * passes an image that decodes to the delegate and then to the download cache; a failed download
 * or undecodable data leaves the row as it was. action signals through MyGamesModel, so without
 * that model a click is only logged.
 */
#include "KivMenuSearchResultItemViewModel.h"

#include "Downloader.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PictureFetch.h"

#include <spdlog/spdlog.h>

KivMenuSearchResultItemViewModel::KivMenuSearchResultItemViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivMenuSearchResultItemViewModel::fetchIcon(const std::string &address)
{
    if (!address.empty())
        fetchPicture(address, this, &KivMenuSearchResultItemViewModel::onIconDownloaded);
}

void KivMenuSearchResultItemViewModel::onIconDownloaded(bool success, std::string url,
                                                        std::string out_content)
{
    if (!success)
        return;
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar *>(out_content.data()),
                            int(out_content.size()))) {
        SPDLOG_ERROR("[se] invalid downloaded image {}", url);
        return;
    }
    m_delegate->setIcon(image);
    // Reached only after a successful decode, so bytes that are not an image are not cached from
    // here.
    Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
}

void KivMenuSearchResultItemViewModel::action(const SearchTopNItem &item)
{
    SPDLOG_INFO("[se] search item (game id: {}) clicked, txt: {}", item.app_id, item.display_name);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    // An owned game that is hidden takes this branch too and opens in the store.
    if (!item.is_owned || item.is_hidden) {
        SPDLOG_INFO("[se] will switch to store game detail: {}", item.app_id);
        emit games->sigOpenGameDetailPageFromSearch(item.app_id);
    } else {
        SPDLOG_INFO("[se] will switch to my game: {}", item.app_id);
        emit games->sigSwitchGameFromPush(item.app_id);
    }
}
