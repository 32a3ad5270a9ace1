// The two editions of title V63 (game ids 1 and 81) by their translated titles, in menu order:
// "emberstone" (81, the default) first, then "oakclassic" (1). Built with the texts current at
// construction.
#pragma once

#include <QString>
#include <QStringList>

class EditionTable
{
public:
    struct Choice
    {
        QString title;
        int gameId;
        int index;
        bool matched; // false: the stored edition is none of the two and a default stands in
    };

    EditionTable();

    const QStringList &titles() const { return m_titles; }
    int gameIdOf(int index) const;
    // The edition stored as `current`, else the one at `defaultIndex` (0 when out of range).
    Choice choose(int current, int defaultIndex) const;
    // The client's stored edition chosen so, logged with the feature's tag ("[sw]", "[my]").
    Choice chooseStored(int defaultIndex, const char *tag) const;

private:
    QStringList m_titles;
};
