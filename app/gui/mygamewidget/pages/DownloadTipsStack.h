// The bubbles beside a page's state button while its game downloads or is being updated: page 0
// the downloading tip (time left and a sign-in link), page 1 the updating tip, which goes away
// with the whole stack after PageTimings::updatingTipMs. The native page and the launch area
// each hold one; they place the updating tip on its page in their own way.
#pragma once

#include <QStackedWidget>

class QBoxLayout;
class RightArrowTip;

class DownloadTipsStack : public QStackedWidget
{
    Q_OBJECT

public:
    // `updatingLayout` becomes the updating page's layout; the tip is added to it last, with
    // `updatingAlignment`. The stack and both tips start hidden, at page 0.
    DownloadTipsStack(QBoxLayout *updatingLayout, Qt::Alignment updatingAlignment,
                      QWidget *parent = nullptr);

    // The stack at page 0 with the downloading tip, shown or hidden.
    void showDownloading(bool visible);
    // Refused while the downloading tip is shown.
    void showUpdating();
    // The downloading tip's text with this time left.
    void setTimeLeft(int timeLeft);

    RightArrowTip *downloadingTip() const { return m_downloadingTip; }
    RightArrowTip *updatingTip() const { return m_updatingTip; }

signals:
    // The player closed a tip; the channel's tips mark is set for the downloading one.
    void sigDownloadingClosed();
    void sigUpdatingClosed();

private:
    RightArrowTip *m_downloadingTip = nullptr;
    RightArrowTip *m_updatingTip = nullptr;
};
