/*
 * Sets up and clears the surroundings of the state widget cases and gives them ways to drive and
 * read it. Setup zeroes the delays and installs the text dialog factory before a case makes a
 * widget, and teardown undoes both. Button states go in through the edition's shared model, so
 * they reach the widget by the same signal the pipeline uses.
 */
#include "T8StateTest.h"

#include "T8GameStateWidget.h"
#include "T8StateTimings.h"

#include "DialogBase.h"
#include "K204Model.h"
#include "TextDialog.h"
#include "UINotificationModel.h"

#include <QApplication>
#include <QTest>

void T8StateTest::SetUp()
{
    TarnfellTest::SetUp();
    t8::StateTimings::current() = {};
    t8::StateTimings::current().clickDelayMs = 0;
    t8::StateTimings::current().simulatedStartDelayMs = 0;
    t8::StateTimings::current().switchGameDelayMs = 0;
    t8::StateTimings::current().patchTextDelayMs = 0;
    // The client's text dialogs, as the application installs them.
    UINotificationModel::setTextDialogFactory(&createTextDialog);
}

void T8StateTest::TearDown()
{
    // Dialogs are rejected before the windows are hidden, because a hidden dialog would fail the
    // visibility test and never get its rejection.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    UINotificationModel::setTextDialogFactory({});
    t8::StateTimings::current() = {};
    TarnfellTest::TearDown();
}

std::unique_ptr<T8GameStateWidget> T8StateTest::makeStateWidget(int edition)
{
    auto widget = std::make_unique<T8GameStateWidget>(edition, main);
    widget->move(60, 600);
    widget->adjustSize();
    widget->show();
    return widget;
}

void T8StateTest::pipelineButton(int edition, int buttonState)
{
    emit K204Model::modelForEdition(edition)->sigButtonState(buttonState);
}

QList<TextDialogBase *> T8StateTest::openTextDialogs()
{
    QList<TextDialogBase *> open;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<TextDialogBase *>(widget);
        if (dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}

TextDialogBase *T8StateTest::openDialogWithText(const QString &text)
{
    TextDialogBase *found = nullptr;
    for (TextDialogBase *dialog : openTextDialogs()) {
        if (dialog->text() != text)
            continue;
        // Two dialogs with the same text give null, so a case expecting one also fails on a
        // duplicate.
        if (found)
            return nullptr;
        found = dialog;
    }
    return found;
}
