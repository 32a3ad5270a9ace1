/*
 * Fills the time into the translated tip and appends the sign-in link.
 */
#include "DownloadingTipText.h"

#include "ControlStyle.h"

QString downloadingTipText(const QString &timeLeft)
{
    return QStringLiteral("%1 <a href=\"about:blank\">%2</a>")
        .arg(kivTr("game-is-downloading-tip").arg(timeLeft), kivTr("login-from-tips"));
}
