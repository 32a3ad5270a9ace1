// The network diagnosis dialog of one game, in its least form: run modally with exec; emits
// closed once it has closed, whatever closed it.
#pragma once

#include "KivDialog.h"
#include "ViewParams.h"

class KivNetWorkCheckDialog : public KivDialog
{
    Q_OBJECT
public:
    // `params` holds "gameId" as decimal text.
    KivNetWorkCheckDialog(QWidget *parent, const ViewParams &params);
    ~KivNetWorkCheckDialog() override;

    int gameId() const { return m_gameId; }

signals:
    void closed();

protected:
    void done(int result) override;

private:
    int m_gameId = 0;
};
