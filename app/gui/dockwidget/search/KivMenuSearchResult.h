// The rows of the result panel: five matches and a view-more row when the server reports more
// than six, otherwise one row per match.
#pragma once

#include "KivMenuSearchResultViewModel.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class KivMenuSearchResultMoreItem;
class QVBoxLayout;

class KivMenuSearchResult : public QWidget, public KivMenuSearchResultViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivMenuSearchResult(QWidget *parent = nullptr);
    ~KivMenuSearchResult() override;

    // Hands the text to the view model, which searches it.
    void setSearchText(QString text, int isFromEnterKey);

    void prependItems(const SearchTopNData &result, bool isFromEnterKey) override;
    void clearItems() override;

    const QList<QWidget *> &rows() const { return m_rows; }
    KivMenuSearchResultMoreItem *moreItem() const { return m_moreItem; }

signals:
    void sigSearchResultUpdate(int loadingCount, bool hasMore, bool isFromEnterKey);

private:
    std::shared_ptr<KivMenuSearchResultViewModel> m_viewModel;
    QVBoxLayout *m_rowsLayout;
    QList<QWidget *> m_rows;
    QWidget *m_rowsContainer;
    KivMenuSearchResultMoreItem *m_moreItem = nullptr;
};
