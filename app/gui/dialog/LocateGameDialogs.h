// The dialogs of locating an installed game: the search in progress, the game found, nothing
// found (with the search's message) and the game linked. Each is made on the heap, shown once and
// deletes itself when closed. A finding dialog also goes as soon as any search ends, whichever
// game it was for; rejecting it (close button, Escape) is the opener's cue to cancel the search.
#pragma once

#include "DialogBase.h"

#include <QString>

class FindingGameDialog : public MessageDialogBase
{
    Q_OBJECT
public:
    explicit FindingGameDialog(QWidget *parent);
    ~FindingGameDialog() override;

public slots:
    void onFinish(int retCode);
};

// Accepting ("link_games") asks the opener to adopt the game.
class FindGameSuccessDialog : public MessageDialogBase
{
    Q_OBJECT
public:
    FindGameSuccessDialog(int gameId, QWidget *parent);
    ~FindGameSuccessDialog() override;

public slots:
    void onFinish(int retCode);

private:
    int m_gameId;
};

// Accepting ("select_directory") starts the flow again; "cancel" ends it.
class FindGameFailureDialog : public TextDialogBase
{
    Q_OBJECT
public:
    FindGameFailureDialog(QWidget *parent, QString text);
    ~FindGameFailureDialog() override;

public slots:
    void onFinish(int retCode);

private:
    QString m_text;
};

class AssociateGameSuccessDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit AssociateGameSuccessDialog(QWidget *parent);
    ~AssociateGameSuccessDialog() override;

public slots:
    void onFinish(int retCode);
};
