// The art of the game-page dialogs (":/svg/svg/download/…", ":/png/icon/drive/…", the title
// logo). Safe to call more than once.
#pragma once

void initMyGameDialogResources();
