// The fixture of the T8 state widget's, page's and their view models' tests: the T8 fixture with
// the state widget's and page's delays at zero (every wait is for the event), the dialogs a case
// leaves open closed, and small readers of what the widgets show.
#pragma once

#include "TarnfellTest.h"

#include "QtPrinters.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTest>

#include <memory>

class T8GameStateWidget;
class TextDialogBase;

class T8StateTest : public TarnfellTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A state widget of the edition on the shown main window.
    std::unique_ptr<T8GameStateWidget> makeStateWidget(int edition);
    // Takes the widget's view model to `state` through the pipeline's button state (0 to 4).
    static void pipelineButton(int edition, int buttonState);
    // The visible text dialogs, in the order they were made.
    static QList<TextDialogBase *> openTextDialogs();
    // The one visible text dialog whose text is `text`; null otherwise.
    static TextDialogBase *openDialogWithText(const QString &text);
    // Lets posted events and zero-delay timers run until `done` holds (at most kWaitMs).
    template<class Done>
    static bool until(Done done);
    // Seconds of the fake clock.
    void advanceSeconds(qint64 seconds) { nowMs += seconds * 1000; }
};

template<class Done>
bool T8StateTest::until(Done done)
{
    return QTest::qWaitFor(done, kWaitMs);
}
