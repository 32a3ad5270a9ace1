// The updater's push buttons: a KivBasePushButton without parent carrying the style sheet of its
// type (0 outlined, 1 and 2 red, 3 plain, 4 link blue; any other type none), with Qt's default
// focus policy.
#pragma once

class KivBasePushButton;

namespace update {

KivBasePushButton *createStyledPushButton(int type, int fontSize);

} // namespace update
