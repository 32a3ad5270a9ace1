// The T8 page's fixed-text dialogs, owned by their callers (they do not delete themselves): the
// download tip (replace the old version by the new one?), the upgrade tip with its "no more
// tips" box, and the system-version warning.
#pragma once

#include "DialogBase.h"

#include <QSize>

class QCheckBox;

class T8DownloadTipsDialog : public TextDialogBase
{
    Q_OBJECT

public:
    static constexpr QSize kSize{480, 180};

    explicit T8DownloadTipsDialog(QWidget *parent);
    ~T8DownloadTipsDialog() override;
};

class T8UpgradeTipsDialog : public TextDialogBase
{
    Q_OBJECT

public:
    static constexpr QSize kSize{509, 222};

    explicit T8UpgradeTipsDialog(QWidget *parent);
    ~T8UpgradeTipsDialog() override;

    QCheckBox *noMoreTipsBox() const { return m_noMoreTips; }

signals:
    // The "no more tips" box was ticked (true) or unticked.
    void checked(bool on);

private:
    QCheckBox *m_noMoreTips;
};

// The warning that this system version cannot install the game.
class SystemWaringDialog : public TextDialogBase
{
    Q_OBJECT

public:
    explicit SystemWaringDialog(QWidget *parent);
};
