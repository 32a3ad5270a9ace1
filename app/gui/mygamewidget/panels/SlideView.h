// The banner tabs of the game page ("v2" banners): one page per banner with a tab bar of titles
// or icons along the bottom, arrow strips while the pointer is over it, and a sliding
// transition every 4000 ms. A click on a page opens the banner's link and reports it.
#pragma once

#include "GameEntryData.h"
#include "SlideViewViewModel.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <memory>
#include <string>

class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class SlideRouter;

class SlideView : public QWidget, public SlideViewViewModel::Delegate
{
    Q_OBJECT

public:
    explicit SlideView(int gameId, QWidget *parent = nullptr);

    void addPage(const TitledLink &banner) override;
    void clearPages() override;
    void startAutoSlide() override;

    QTabWidget *tabWidget() const { return m_tabs; }
    QTimer *slideTimer() const { return m_timer; }
    SlideRouter *leftRouter() const { return m_left; }
    SlideRouter *rightRouter() const { return m_right; }
    // The running transition; null at rest.
    QPropertyAnimation *transition() const { return m_transition; }

public slots:
    void tabIconDownloaded(bool ok, std::string url, std::string out_content, int index);
    void tabBarClicked(int index);
    void currentChanged(int index);
    void onShift(int sid);
    void onSlideTimeout();
    void onOpenExternal(std::string url);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void connectCurrentChanged();

    std::shared_ptr<SlideViewViewModel> m_viewModel;
    QVBoxLayout *m_layout;
    QTabWidget *m_tabs;
    QToolButton *m_scrollLeft = nullptr;
    QToolButton *m_scrollRight = nullptr;
    SlideRouter *m_left;
    SlideRouter *m_right;
    int m_previousIndex = -1;
    QTimer *m_timer;
    int m_gameId;
    QMetaObject::Connection m_currentChanged;
    QPointer<QPropertyAnimation> m_transition;
};
