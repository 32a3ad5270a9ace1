// The logic of the two edition picture buttons: which edition of title V63 is stored.
#pragma once

#include "EditionTable.h"

#include <QObject>

#include <memory>

class SwitchStyleVolumeSwitchViewModel
    : public QObject,
      public std::enable_shared_from_this<SwitchStyleVolumeSwitchViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateDisplayContent(const QString &title, int gameId) = 0;
    };

    explicit SwitchStyleVolumeSwitchViewModel(Delegate *delegate);

    // Shows the stored edition, else the first (81).
    void updateContent();

private:
    Delegate *m_delegate;
    const EditionTable m_editions;
};
