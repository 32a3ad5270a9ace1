// The confirmation panels a page asks for with "callDialog": a JSON object with "title",
// "message" (plain text), "confirmText", "cancelText" (the cancel button exists only with it),
// "onConfirm" and "onCancel" (the page functions to run after the answer). The answer reaches the
// page through MyGamesModel::sigDialoCallbackToWeb with the function's name; the close button
// rejects without calling any function.
#pragma once

#include "FloatMessageBases.h"

#include <QJsonObject>
#include <QVariant>

class QPushButton;

// The plain confirmation: a title row, the message and a row of buttons.
class ConfirmDialogFromWeb : public FloatTextBase
{
    Q_OBJECT

public:
    ConfirmDialogFromWeb(const QVariant &params, QWidget *parent);
    ~ConfirmDialogFromWeb() override;

private:
    QJsonObject m_params;
};

// The emphasised confirmation: the message over a column of large buttons, no title.
class EmphasizedDialogFromWeb : public EmphasizedFloatBase
{
    Q_OBJECT

public:
    EmphasizedDialogFromWeb(const QVariant &params, QWidget *parent);
    ~EmphasizedDialogFromWeb() override;

private:
    QJsonObject m_params;
};

// A ConfirmDialogFromWeb for an empty or missing "style", else an EmphasizedDialogFromWeb.
KivFloatWidget *newDialogFromWeb(const QVariant &params, QWidget *parent);
