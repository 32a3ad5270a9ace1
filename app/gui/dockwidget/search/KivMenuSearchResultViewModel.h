// The result list's searches: each asks the library's top-n search with its own text; a reply is
// used only while its text is still the latest search's, and the rows come from that reply.
#pragma once

#include "LibraryData.h"

#include <QObject>
#include <QString>

#include <memory>

class KivMenuSearchResultViewModel : public QObject,
                                     public std::enable_shared_from_this<KivMenuSearchResultViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void prependItems(const SearchTopNData &result, bool isFromEnterKey) = 0;
        virtual void clearItems() = 0;
    };

    explicit KivMenuSearchResultViewModel(Delegate *delegate);
    ~KivMenuSearchResultViewModel() override;

    void setSearchText(QString text, int isFromEnterKey);
    const QString &lastSearchText() const { return m_lastSearchText; }

public slots:
    // Opens the store's search page for the latest search.
    void onMoreClicked();

private:
    Delegate *m_delegate;
    QString m_lastSearchText;
};
