// The panel that drops down under the title bar's download button: the running and paused
// downloads (KivMenuDownload), or a placeholder when there are none. It tells the title dock
// when it becomes empty or non-empty and when it has hidden itself; it cannot be dragged, and
// it hides when another window becomes active.
#pragma once

#include "KivDialog.h"
#include "KivDownloadMenuViewModel.h"
#include "KivSvgWidget.h"

#include <memory>

class KivMenuDownload;
class QLabel;
class QStackedWidget;

// The placeholder of an empty menu: an inbox picture over "no-download-task-at-this-moment".
class KivMenuDownloadEmptyItem : public KivSvgWidget
{
    Q_OBJECT
public:
    explicit KivMenuDownloadEmptyItem(QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }

private:
    QWidget *m_icon;
    QLabel *m_text;
};

class KivDownloadMenu : public KivDialog, public KivDownloadMenuViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivDownloadMenu(QWidget *parent);
    ~KivDownloadMenu() override;

    // Shows the menu with its top-left corner at `globalPos`, on the screen under it and kept
    // inside that screen, raised and active.
    void popupAt(const QPoint &globalPos);
    bool isEmpty() const { return m_empty; }

    KivMenuDownload *list() const { return m_list; }
    QStackedWidget *pages() const { return m_pages; }

    // KivDownloadMenuViewModel::Delegate
    // The placeholder at 392 px for no entries; the list at 140 px an entry plus 160 px, at most
    // the available height of the menu's screen (the scroll bar then appears as needed).
    void updateMenu(int count) override;
    void hideMenu() override;

signals:
    void sigMenuStatus(bool isEmpty);
    void sigHide();

public slots:
    void onUpdateMenu(int loadingCount);

protected:
    void changeEvent(QEvent *event) override;
    // The menu stays where it was opened.
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Applies the height for `count` entries; true when the screen's height cut it.
    bool applyHeight(int count);

    std::shared_ptr<KivDownloadMenuViewModel> m_viewModel;
    QStackedWidget *m_pages;
    KivMenuDownload *m_list;
    bool m_empty = true;
};
