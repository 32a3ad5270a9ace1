// The fixture of the game-page dialog tests: the dialog test support with the game-page art.
#pragma once

#include "DialogTest.h"

#include <map>
#include <memory>

class GameDialogTest : public DialogTest
{
public:
    static void SetUpTestSuite();

protected:
    using DialogTest::DialogTest;
};

// Whether a stock button is one of the red filled styles.
bool isRedButton(const QWidget *button);
