// The T559 title's staged roll-out ("grey"): the served configuration, the decision and its tag.
#include "T559Model.h"

#include "LogicRequest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "Random.h"
#include "RepositoryModel.h"
#include "TitleFileResp.h"
#include "WeakSelf.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>

namespace {

const QString kT559GreyTag = QStringLiteral("LocalData/grey.tag");

} // namespace

// Picks the address by channel and asks for the configuration. The decision itself is made later,
// when IsGrey is called.
void T559Model::updateGreyControl()
{
    static const std::set<std::string> downloadIdChannels = {"mkt-t559-neice", "mkt-t559-hzcs",
                                                             "mkt-t559-special"};
    const auto repo = repository();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repo || !games)
        return;
    const std::string address = downloadIdChannels.count(repo->channel())
                                    ? games->getGreyConfigAddrV2(kGameId)
                                    : games->getGreyConfigAddr(kGameId);
    // The reply may come after the model is gone, so the callback holds a weak reference and locks
    // it first.
    LogicRequest().fetchT559GreyControl(address, [weak = weakSelf(this)](GreyControlResp response) {
        const auto self = weak.lock();
        if (!self)
            return;
        // A failed request keeps what the last answer said.
        if (!response.ok) {
            SPDLOG_WARN("updateGreyControl: grey control not received, code {}", response.code);
            return;
        }
        self->applyGreyControl(response.data.use_grey, response.data.grey);
    });
}

void T559Model::applyGreyControl(bool useGrey, std::vector<int> greyTable)
{
    // Switch and table change under one lock, so IsGrey cannot combine a new switch with an old
    // table.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_useGrey = useGrey;
    m_greyTable = std::move(greyTable);
}

// Loads the last decision from the package's tag or, failing that, the game folder's. Line one is
// the percentage, line two the decision: "30" and "1" mean 30 percent and taking part. Without a
// readable tag the members keep their values. It takes no lock itself; IsGrey calls it with
// m_mutex held.
void T559Model::ReadGrey(const std::string &pkg)
{
    QString folder = packageFolder(pkg);
    QString path = QDir(folder).filePath(kT559GreyTag);
    if (folder.isEmpty() || !QFileInfo::exists(path)) {
        folder = gameFolder(kGameId);
        path = QDir(folder).filePath(kT559GreyTag);
    }
    if (folder.isEmpty() || !QFileInfo::exists(path)) {
        SPDLOG_WARN("ReadGrey: file is not exists - {}", path.toStdString());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SPDLOG_ERROR("ReadGrey: failed to open file - {}", path.toStdString());
        return;
    }
    QTextStream stream(&file);
    const QString first = stream.readLine();
    // Null means the file has no line at all; an empty first line goes on and counts as 0.
    if (first.isNull())
        return;
    m_greyPercentage = std::clamp(first.trimmed().toInt(), 0, 100);
    const QString second = stream.readLine();
    if (!second.isNull())
        m_inGrey = second.trimmed().toInt() != 0;
}

void T559Model::WriteGrey(const std::string &pkg)
{
    const QString folder = packageFolder(pkg);
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(kT559GreyTag);
    // QSaveFile does not create missing folders, so LocalData must exist before the open.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    // The temporary stream flushes into the file when this statement ends, which must happen
    // before commit. Until the commit succeeds, an earlier tag stays as it was.
    QTextStream(&file) << m_greyPercentage << '\n' << (m_inGrey ? 1 : 0);
    if (!file.commit())
        SPDLOG_WARN("WriteGrey: failed to write - {}", path.toStdString());
}

// Takes the installation out but keeps the percentage, which is written back with the new
// decision.
void T559Model::ResetGrey(const std::string &pkg)
{
    m_inGrey = false;
    WriteGrey(pkg);
}

// A missing file or a text that is no number gives 0, which is also a valid index: IsGrey then
// uses the table's first entry.
int T559Model::ReadPcLevel(const std::string &pkg)
{
    const QString folder = packageFolder(pkg);
    if (folder.isEmpty())
        return 0;
    QFile file(QDir(folder).filePath(QStringLiteral("LocalData/pc_level.tag")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return QTextStream(&file).readLine().trimmed().toInt();
}

// Decides whether this installation takes part and remembers the answer in the tag. The level
// picks the percentage: with the table {0, 20, 50}, level 1 gives 20 and level 3 gives 0.
bool T559Model::IsGrey(const std::string &pkg, bool force)
{
    const auto repo = repository();
    if (force && repo)
        repo->removeCrashFlag(kGameId, pkg);
    const int pcLevel = ReadPcLevel(pkg);

    // Held to the end, because the grey helpers below change the members without locking. Locking
    // m_mutex again inside them would deadlock.
    std::lock_guard<std::mutex> lock(m_mutex);
    // The tag is read once per model object; later calls go by the members, whichever package they
    // name.
    if (!m_greyFileRead) {
        ReadGrey(pkg);
        m_greyFileRead = true;
    }
    if (!m_useGrey) {
        ResetGrey(pkg);
        return false;
    }
    // A level the table does not cover takes no part.
    int percentage = pcLevel >= 0 && pcLevel < int(m_greyTable.size()) ? m_greyTable[pcLevel] : 0;
    bool inGrey = m_inGrey;
    // A new draw needs force or a changed percentage. Otherwise the old result stands, so repeated
    // calls do not draw until they win.
    if (force || percentage != m_greyPercentage) {
        if (percentage <= 0) {
            percentage = 0;
            inGrey = false;
        } else if (percentage >= 100) {
            percentage = 100;
            inGrey = true;
        } else if (Util::randomBetween(0, 99) < percentage) {
            // A lost draw leaves inGrey as it was: an installation already in stays in when 50
            // drops to 20, while 0 takes it out.
            inGrey = true;
        }
    }
    // Comparing before the members are overwritten avoids touching the tag when nothing is new.
    const bool changed = percentage != m_greyPercentage || inGrey != m_inGrey;
    m_greyPercentage = percentage;
    m_inGrey = inGrey;
    if (changed) {
        const QString folder = packageFolder(pkg);
        if (percentage == 0 && !inGrey) {
            if (!folder.isEmpty())
                QFile::remove(QDir(folder).filePath(kT559GreyTag));
        } else {
            WriteGrey(pkg);
        }
    }
    return m_inGrey;
}
