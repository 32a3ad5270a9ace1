// The dialogs around verifying and repairing an installed game's files: the request to verify,
// its two outcomes, the offer to repair (with or without skipping it) and the repair's two
// outcomes. All are fitted over the main window; the confirm buttons accept, the others reject.
#pragma once

#include "DialogBase.h"

#include <QtGlobal>

class RequestVerifyDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit RequestVerifyDialog(QWidget *parent);
    ~RequestVerifyDialog() override;
};

class VerfiyOKDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit VerfiyOKDialog(QWidget *parent);
    ~VerfiyOKDialog() override;
};

// Errors were found: "Confirm" starts the repair, "Cancel" leaves the game as it is.
class VerifyNotOKDialog : public MessageDialogBase
{
    Q_OBJECT
public:
    explicit VerifyNotOKDialog(QWidget *parent);
    ~VerifyNotOKDialog() override;
};

// Errors were found but the game may start anyway: "Confirm" repairs, "Ignore" goes on.
class VerifyNotOKAndSkipDialog : public MessageDialogBase
{
    Q_OBJECT
public:
    explicit VerifyNotOKAndSkipDialog(QWidget *parent);
    ~VerifyNotOKAndSkipDialog() override;
};

class RepairOKDialog : public TextDialogBase
{
    Q_OBJECT
public:
    explicit RepairOKDialog(QWidget *parent);
    ~RepairOKDialog() override;
};

// A failed repair. Every open reads the free space of the game's install drive again: below
// 10 MiB free, or no more free than the repair needs, the text names the space still needed (at
// least 10 MiB); otherwise, or without an install folder, it is the plain failure text.
class RepairNotOKDialog : public TextDialogBase
{
    Q_OBJECT
public:
    static constexpr qint64 kMinimumFreeBytes = 10 * 1024 * 1024;

    RepairNotOKDialog(int gameId, qint64 neededBytes, QWidget *parent);
    ~RepairNotOKDialog() override;

    // Takes effect at the next open.
    void setRepairInfo(int gameId, qint64 neededBytes);

public slots:
    void open() override;

private:
    int m_gameId;
    qint64 m_neededBytes;
};
