// The window of the local FAQ page that the start-up network error page opens.
#pragma once

class BackButtonWebViewWindow;
class QString;
class QWidget;

// A web window for `url` titled with the product's logo and name, 1661 x 768, without a maximise
// button, keeping a page that does not load in its view. Not yet shown; it deletes itself when
// closed.
BackButtonWebViewWindow *newFaqWindow(const QString &url, QWidget *parent);
