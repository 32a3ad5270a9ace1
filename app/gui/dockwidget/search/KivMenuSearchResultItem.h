// The rows of the search panel: a match (icon, name and the highlighted line), the view-more row
// and the no-result row.
#pragma once

#include "KivMenuSearchResultItemViewModel.h"
#include "LibraryData.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <memory>

class QLabel;

class KivMenuSearchResultItem : public QPushButton, public KivMenuSearchResultItemViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivMenuSearchResultItem(const SearchTopNItem &item, QWidget *parent = nullptr);

    void setIcon(QImage image) override;

    const SearchTopNItem &item() const { return m_item; }
    QLabel *iconLabel() const { return m_iconLabel; }

private:
    QLabel *m_iconLabel;
    QLabel *m_nameLabel;
    QLabel *m_subtitleLabel;
    SearchTopNItem m_item;
    std::shared_ptr<KivMenuSearchResultItemViewModel> m_viewModel;
};

class KivMenuSearchResultMoreItem : public QPushButton
{
    Q_OBJECT

public:
    explicit KivMenuSearchResultMoreItem(QWidget *parent = nullptr);
};

class KivMenuSearchResultEmptyItem : public QWidget
{
    Q_OBJECT

public:
    explicit KivMenuSearchResultEmptyItem(QWidget *parent = nullptr);
};
