// A text-and-icon button of the socials row (customer service, feedback, student
// verification), and the T8 title's round variant without text.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"
#include "svgbutton/KivBasePushButton.h"

#include <string>

class QLabel;

class FeedbackWidget : public KivBasePushButton
{
    Q_OBJECT

public:
    FeedbackWidget(TextIconAccount account, int kind, QWidget *parent, ViewParams params);
    ~FeedbackWidget() override;

    QLabel *iconLabel() const { return m_icon; }
    // Null for the T8 variant.
    QLabel *textLabel() const { return m_text; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

protected:
    struct T8Look
    {
    };
    FeedbackWidget(TextIconAccount account, int kind, QWidget *parent, T8Look);
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(bool t8);

    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    TextIconAccount m_account;
    int m_kind;
    int m_gameId = 0;
};

class T8FeedbackWidget : public FeedbackWidget
{
    Q_OBJECT

public:
    // Kind 4 opens the feedback of game 28; kind 5 does nothing.
    T8FeedbackWidget(TextIconAccount account, int kind, QWidget *parent, ViewParams params);
    ~T8FeedbackWidget() override;
};
