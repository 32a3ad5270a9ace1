// The download menu's list: one entry per running or paused download, in the order they started,
// in a scroll area. It publishes the entry count after every change and keeps the library's
// all-paused flag (MyGamesModel::sigSyncPauseStatus) in step with its entries.
#pragma once

#include "KivMenuDownloadViewModel.h"

#include <QHash>
#include <QWidget>

#include <memory>

class KivMenuDownloadItem;
class QScrollArea;
class QVBoxLayout;

class KivMenuDownload : public QWidget, public KivMenuDownloadViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivMenuDownload(QWidget *parent = nullptr);
    ~KivMenuDownload() override;

    // The number of entries in the layout, leaving ones included.
    int loadingCount() const;
    // The entry listed for the game; null when there is none or it is leaving.
    KivMenuDownloadItem *item(int gameId) const { return m_items.value(gameId); }
    QScrollArea *scrollArea() const { return m_scrollArea; }

    // Needed: the vertical scroll bar is enabled and shown as needed; else disabled and off.
    void setScrollBarNeeded(bool needed);

    // KivMenuDownloadViewModel::Delegate
    // An entry at the end of the list, unless the game is listed or is neither a known game nor
    // a known tool app.
    void prependItem(int gameId) override;
    // The entry leaves the map at once and the layout after `delayMs`.
    void removeItem(int gameId, int delayMs) override;

signals:
    void sigDownloadStatusUpdate(int loadingCount);

public slots:
    // Pause (4) recomputes the all-paused flag over the other entries; Resume (7) clears it.
    void onUpdateStatus(int gameId, int status);

private:
    void takeOut(KivMenuDownloadItem *entry);

    std::shared_ptr<KivMenuDownloadViewModel> m_viewModel;
    QVBoxLayout *m_entryLayout;
    QWidget *m_content;
    QScrollArea *m_scrollArea;
    QHash<int, KivMenuDownloadItem *> m_items;
};
