/*
 * Builds the FAQ page's web window and sets its title, fixed size and error handling before the
 * caller gets to show it.
 */
#include "FaqWindow.h"

#include "BackButtonWebViewWindow.h"
#include "ControlStyle.h"

BackButtonWebViewWindow *newFaqWindow(const QString &url, QWidget *parent)
{
    auto *window = new BackButtonWebViewWindow(url, parent);
    window->setTitleIcon(QStringLiteral(":/svg/svg/logo/logo.svg"), kivTr("product_name"));
    window->setExactSize(1661, 768);
    window->setMaximizeButtonVisible(false);
    window->setWrapperFlag(false);
    return window;
}
