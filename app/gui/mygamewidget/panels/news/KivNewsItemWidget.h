// One headline of the news panel: a dot, the title elided to its room (the whole title in a tool
// tip when it does not fit) and the publication date.
#pragma once

#include "GameEntryData.h"
#include "KivBaseWidget.h"
#include "ViewParams.h"

class KivBasePushButton;
class KivToolTip;
class QLabel;

class KivNewsItemWidget : public KivBaseWidget
{
    Q_OBJECT

public:
    KivNewsItemWidget(NewsTop item, QWidget *parent, ViewParams params);

    const NewsTop &item() const { return m_item; }
    KivBasePushButton *titleButton() const { return m_title; }
    QLabel *dateLabel() const { return m_date; }
    // Null when the title fits.
    KivToolTip *toolTip() const { return m_toolTip; }

    // "%2/%1" (month/day) or, for the languages that write the day first, "%1/%2", of the release
    // time in the system's zone.
    static QString dateText(int releaseTime, const QString &language);

signals:
    void clicked();

private:
    NewsTop m_item;
    KivBasePushButton *m_title;
    QLabel *m_date;
    KivToolTip *m_toolTip = nullptr;
};
