/*
 * Keeps the hidden games as a list of ints under one mutex, parsing the text ids that callers
 * pass. Adding and removing change the list in an inner scope and emit after it, because a
 * directly connected slot may call back into the model and the mutex is not recursive.
 * fetchHiddenGames swaps in the server's list as a whole and sets the loaded flag under the same
 * lock.
 */
#include "SqlModel.h"

#include "LibraryResp.h"
#include "LogicRequest.h"
#include "WeakSelf.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace {

// The id of a decimal text of ASCII digits that fits an int.
std::optional<int> decimalId(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        // toInt alone would also take signs and surrounding spaces, such as "-5" or " 12 ".
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // Digits can still overflow: "2147483648" passes the loop but leaves ok false with a 32-bit
    // int.
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

std::optional<int> checkedId(const char *operation, const QString &text)
{
    const auto id = decimalId(text);
    if (!id)
        SPDLOG_WARN("SqlModel::{}: not a decimal game id: \"{}\"", operation, text.toStdString());
    return id;
}

} // namespace

void SqlModel::appendHiddenGame(const QString &gameId)
{
    const auto id = checkedId("appendHiddenGame", gameId);
    if (!id)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_hiddenGames.contains(*id))
            m_hiddenGames.append(*id);
    }
    emit sigAppendHiddenGame(*id);
}

void SqlModel::removeHiddenGame(const QString &gameId)
{
    const auto id = checkedId("removeHiddenGame", gameId);
    if (!id)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returning here skips the signal; the lock is released on the way out.
        if (m_hiddenGames.removeAll(*id) == 0)
            return;
    }
    emit sigRemoveHiddenGame(*id);
}

bool SqlModel::isHiddenGame(const QString &gameId) const
{
    const auto id = decimalId(gameId);
    std::lock_guard<std::mutex> lock(m_mutex);
    return id && m_hiddenGames.contains(*id);
}

QString SqlModel::getHiddenGameIds() const
{
    // Sorts a copy, so the stored order is kept and the lock is not held meanwhile. Hidden as 12,
    // 100, 3, the ids give "3,12,100"; sorting them as text would put 100 first.
    QList<int> ids = hiddenGames();
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

QList<int> SqlModel::hiddenGames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hiddenGames;
}

bool SqlModel::isLoaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loaded;
}

void SqlModel::clearLoaded()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loaded = false;
}

void SqlModel::fetchHiddenGames(std::function<void(bool loaded)> done)
{
    LogicRequest().getGameLibraryHiddenAppList(
        [weak = weakSelf(this), done](HiddenGamesResp response) {
            const auto self = weak.lock();
            // When the model is gone, the reply is not judged at all and done still gets false.
            const bool loaded = self && !RespModel::respHasError(response, kModelId);
            if (loaded) {
                QList<int> ids;
                for (const CommonDataType::HiddenGame &game : response.data) {
                    if (!ids.contains(game.app_id))
                        ids.append(game.app_id);
                }
                // Held only to the end of this branch, so done can call isLoaded or hiddenGames
                // without deadlock.
                std::lock_guard<std::mutex> lock(self->m_mutex);
                self->m_hiddenGames = ids;
                self->m_loaded = true;
            } else {
                SPDLOG_WARN("SqlModel::fetchHiddenGames: the hidden list was not loaded, code {}",
                            response.code);
            }
            if (done)
                done(loaded);
        });
}
