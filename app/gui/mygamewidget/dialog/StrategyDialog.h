// A game's strategy guide (a page of the game's own site) in a web view inside a dialog: 1300 x 868
// unless the game has a configured size, the view 100 px narrower and 148 px lower than the dialog.
#pragma once

#include "KivDialog.h"

#include <QSize>
#include <QString>

class CefViewWidget;

class StrategyDialog : public KivDialog
{
    Q_OBJECT

public:
    static constexpr QSize kDefaultSize{1300, 868};

    StrategyDialog(int gameId, const QString &url, QWidget *parent = nullptr);
    ~StrategyDialog() override;

    CefViewWidget *webView() const { return m_webView; }

    // The game's configured size when both dimensions are above 0, else the default.
    static QSize dialogSize(int gameId);

private:
    CefViewWidget *m_webView;
    QString m_url;
    int m_gameId;
};
