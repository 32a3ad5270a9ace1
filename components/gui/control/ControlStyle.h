// What every control shares: the application's font family list and the resource file that
// holds the application style sheet and the controls' art.
#pragma once

#include <QString>
#include <QStringList>

// The families the controls and dialog titles ask for, in order of preference.
const QStringList &fontFamilies();

// Registers the controls' resources (":/qss/qss/app.qss", ":/svg/…", ":/lottie/…"). Safe to call
// more than once.
void initControlResources();

// The text of ":/qss/qss/app.qss"; empty when it cannot be read.
QString appStyleSheet();

// The key's translation in the client's one translation context.
QString kivTr(const char *key);
