// The floating panel under the search field: a frame whose content is either the no-result row or
// the list of matches, sized by what a reply brought.
#pragma once

#include "KivSearchResultMenuViewModel.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class KivMenuSearchResult;
class QStackedWidget;
class QVBoxLayout;

// The panel's frame; key presses that reach it stop there, and a press outside the content asks
// the library to close what floats.
class KivSearchResultBase : public QWidget
{
    Q_OBJECT

public:
    explicit KivSearchResultBase(QWidget *parent = nullptr);
    ~KivSearchResultBase() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QVBoxLayout *contentLayout() const { return m_contentLayout; }

private:
    QWidget *m_frame;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
};

class KivSearchResultMenu : public KivSearchResultBase, public KivSearchResultMenuViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivSearchResultMenu(QWidget *parent = nullptr);

    // Stores the text and starts its search.
    void setSearchText(QString text, int isFromEnterKey);
    void setAnchor(QPoint anchor) { m_anchor = anchor; }
    // Clears the stored text and hides the panel.
    void hideMenu() override;

    KivMenuSearchResult *resultList() const { return m_resultList; }
    bool isEmptyResult() const { return m_empty; }
    int currentPage() const;

signals:
    void sigMenuStatus(bool isEmpty);
    void sigHide();

public slots:
    void onUpdateMenu(int loadingCount, bool hasMore, bool isFromEnterKey);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::shared_ptr<KivSearchResultMenuViewModel> m_viewModel;
    QStackedWidget *m_pages;
    bool m_empty = true;
    QString m_searchText;
    KivMenuSearchResult *m_resultList;
    QPoint m_anchor;
};
