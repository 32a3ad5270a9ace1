// One match's row: its icon fetched (and cached once it decodes), and where a click leads: the
// player's page of an owned game that is not hidden, else the store's detail page.
#pragma once

#include "LibraryData.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <string>

class KivMenuSearchResultItemViewModel
    : public QObject,
      public std::enable_shared_from_this<KivMenuSearchResultItemViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setIcon(QImage image) = 0;
    };

    explicit KivMenuSearchResultItemViewModel(Delegate *delegate);

    // Starts the icon's download; nothing for an empty address.
    void fetchIcon(const std::string &address);
    void action(const SearchTopNItem &item);

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

private:
    Delegate *m_delegate;
};
