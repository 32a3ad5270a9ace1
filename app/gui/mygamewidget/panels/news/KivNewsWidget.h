// The game page's news: one tab per category, each a short list of headlines with their dates
// and a "more" link. A headline shows under the first tab that lists it; a repeated caption is
// dropped with its headlines.
#pragma once

#include "GameEntryData.h"
#include "KivNewsWidgetViewModel.h"
#include "ViewParams.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QTabWidget;
class QVBoxLayout;

class KivNewsWidget : public QWidget, public KivNewsWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    KivNewsWidget(QWidget *parent, ViewParams params);
    ~KivNewsWidget() override;

    // Rebuilds every tab; an empty list hides the panel and keeps the tabs shown before.
    void updateNews(std::vector<NewsTab> tabs) override;

    QTabWidget *tabWidget() const { return m_tabs; }
    KivNewsWidgetViewModel *viewModel() const { return m_viewModel.get(); }

private:
    QWidget *tabContainer(QWidget *page, const NewsTab &tab);
    void onItemClicked(const NewsTop &item);

    ViewParams m_params;
    std::shared_ptr<KivNewsWidgetViewModel> m_viewModel;
    QVBoxLayout *m_layout;
    QTabWidget *m_tabs;
    QList<QWidget *> m_pages;
    int m_maxHeight = 1;
    int m_minHeight = 1;
    int m_rows = 0;
    std::set<int> m_ids;
    std::set<std::string> m_captions;
    QString m_captionColour = QStringLiteral("#F0CD75");
    int m_gameId = 0;
};
