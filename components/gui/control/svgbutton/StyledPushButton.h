// The stock dialog buttons: one factory so that every button of a style and size looks alike.
#pragma once

class KivBasePushButton;

// A new `KivBasePushButton` without parent. Styles 0 (bordered), 1 (red), 2 (red, outlined when
// disabled), 3 (plain text), 4 (blue text) and 5 (borderless) get their style sheet with the font
// size in px and the padding and height of the size class (0: 20/40, 2: 14/28, 3: 12/24, 4: 20/44,
// any other: 16/32); any other style gets no style sheet.
KivBasePushButton *createStyledPushButton(int style, int fontSize, int sizeClass);
