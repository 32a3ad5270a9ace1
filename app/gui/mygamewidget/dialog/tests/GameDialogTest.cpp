/*
 * Adds the game-page resources to the base suite setup and recognises red buttons by style-sheet
 * colour.
 */
#include "GameDialogTest.h"

#include "MyGameDialogResources.h"

#include <QWidget>

void GameDialogTest::SetUpTestSuite()
{
    DialogTest::SetUpTestSuite();
    initMyGameDialogResources();
}

bool isRedButton(const QWidget *button)
{
    return button->styleSheet().contains(QLatin1String("#DC1833"));
}
