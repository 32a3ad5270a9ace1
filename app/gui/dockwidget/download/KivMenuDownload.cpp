/*
 * Keeps a scrollable column of download entries, found by game id through a map and laid out by a
 * box layout. The two can differ for a while: a removed entry leaves the map first and stays in
 * the layout until its delay ends. Both adding and removing end in sigDownloadStatusUpdate, which
 * carries the layout's count and also switches the scroll bar. Pause and resume reports from
 * GameStateModel pass through onUpdateStatus, which derives one all-paused flag from the entries'
 * own states.
 */
#include "KivMenuDownload.h"

#include "GameStateModel.h"
#include "KivMenuDownloadItem.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <spdlog/spdlog.h>

#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kScrollFromCount = 5;

} // namespace

KivMenuDownload::KivMenuDownload(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivMenuDownloadViewModel>(this))
    , m_entryLayout(new QVBoxLayout)
    , m_content(new QWidget)
    , m_scrollArea(new QScrollArea(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The layout has no parent yet; setLayout below hands it to m_content, and setWidget then
    // hands m_content to the scroll area.
    m_entryLayout->setContentsMargins(16, 12, 16, 16);
    m_entryLayout->setSpacing(8);
    m_entryLayout->setAlignment(Qt::AlignTop);
    m_content->setObjectName(QStringLiteral("downloadMenuContentWidget"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setStyleSheet(
        QStringLiteral("#downloadMenuContentWidget{background-color:#242529;}"));
    m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_content->setLayout(m_entryLayout);

    m_scrollArea->setObjectName(QStringLiteral("downloadMenuScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollArea->setStyleSheet(QStringLiteral(
        "#downloadMenuScrollArea{background:#242529;}"
        "QScrollBar:vertical{background:#242529;width:8px;margin:0;}"
        "QScrollBar::handle:vertical{background:rgba(255,255,255,20%);border-radius:4px;"
        "min-height:32px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"));
    m_scrollArea->setWidget(m_content);
    outer->addWidget(m_scrollArea);

    // Connected before attach, so that an entry added during attach would already count. Four
    // entries turn the bar off, five allow it.
    connect(this, &KivMenuDownload::sigDownloadStatusUpdate, this,
            [this](int count) { setScrollBarNeeded(count >= kScrollFromCount); });
    m_viewModel->attach();
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigUpdateStatus,
            this, &KivMenuDownload::onUpdateStatus);
}

KivMenuDownload::~KivMenuDownload()
{
    qDebug() << "~KivMenuDownload";
}

int KivMenuDownload::loadingCount() const
{
    return m_entryLayout->count();
}

void KivMenuDownload::setScrollBarNeeded(bool needed)
{
    // The bar's enabled state doubles as the memory of the last choice, so repeated calls with the
    // same answer change nothing.
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    if (needed && !bar->isEnabled()) {
        bar->setEnabled(true);
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (!needed && bar->isEnabled()) {
        bar->setEnabled(false);
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void KivMenuDownload::prependItem(int gameId)
{
    if (m_items.contains(gameId))
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    GameItemInfo info = games->getDownloadItemInfo(gameId);
    bool isToolApp = false;
    // An id of -1 marks a failed lookup. The tool-app lookup is the second try, and its result
    // also needs a name or an icon address to be listed.
    if (info.gameId == -1) {
        qDebug().noquote() << QStringLiteral("Download Menu: get no game info on gameID(%1)")
                                      .arg(gameId);
        info = games->getToolAppDownloadItemInfo(gameId);
        if (info.gameId == -1 || (info.name.isEmpty() && info.iconUrl.isEmpty())) {
            SPDLOG_WARN("[td] no app id found in download info {}", gameId);
            return;
        }
        isToolApp = true;
    }
    auto *entry = new KivMenuDownloadItem(info, isToolApp, m_content);
    m_entryLayout->addWidget(entry, 0, Qt::AlignLeft);
    entry->show();
    // Stored before the signals go out, so a receiver that calls item() finds the new entry.
    m_items.insert(gameId, entry);
    emit sigDownloadStatusUpdate(loadingCount());
    // A new entry starts as downloading, so the list cannot be all paused now.
    emit games->sigSyncPauseStatus(false);
    SPDLOG_INFO("rlottie: prepend download item.");
}

void KivMenuDownload::removeItem(int gameId, int delayMs)
{
    const auto found = m_items.find(gameId);
    if (found != m_items.end()) {
        KivMenuDownloadItem *entry = found.value();
        // Erased before the delay, so the same game can be listed anew while its old entry is
        // still visible.
        m_items.erase(found);
        if (entry && m_entryLayout->indexOf(entry) >= 0) {
            // The entry may be destroyed before the timer fires, hence the guarded pointer. With
            // this as context, the callback is dropped if the list itself goes first. A very
            // coarse timer keeps only whole-second accuracy.
            QPointer<KivMenuDownloadItem> leaving(entry);
            QTimer::singleShot(delayMs, Qt::VeryCoarseTimer, this, [this, leaving] {
                if (leaving)
                    takeOut(leaving);
                emit sigDownloadStatusUpdate(loadingCount());
            });
            // -1 names no particular game, so every remaining entry is checked; an empty map
            // yields true.
            onUpdateStatus(-1, 4);
            return;
        }
        if (entry)
            entry->deleteLater();
    }
    emit sigDownloadStatusUpdate(loadingCount());
}

void KivMenuDownload::takeOut(KivMenuDownloadItem *entry)
{
    const int index = m_entryLayout->indexOf(entry);
    if (index < 0)
        return;
    // takeAt passes ownership of the layout item only; the widget needs its own delete.
    delete m_entryLayout->takeAt(index);
    delete entry;
}

void KivMenuDownload::onUpdateStatus(int gameId, int status)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (status == 4) {
        bool allPaused = true;
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
            // The reported game is skipped because its entry may not have taken the new status
            // yet. With A reported as paused, B at 4 gives true, while B at 1 or 15 gives false.
            if (it.key() != gameId && it.value()->status() != 4)
                allPaused = false;
        }
        emit games->sigSyncPauseStatus(allPaused);
        SPDLOG_INFO("rlottie: download status changed -- {}", allPaused);
    } else if (status == 7) {
        emit games->sigSyncPauseStatus(false);
        SPDLOG_INFO("rlottie: resume to download.");
    }
}
