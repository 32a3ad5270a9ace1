// The fixture of the dialog tests: the client's real models (a test subclass where the real one
// would act on the world: sign-out, killing processes, the feedback flow), the style sheet and
// art, the English texts, and a test main window (view 0, 1280 x 800, a patterned page) that
// getMainWindow finds.
#pragma once

#include "KivMainViewManager.h"
#include "ModelProvider.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

class MainWindow;
class QPushButton;
class QWidget;

class DialogTest : public ::testing::Test
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;
    using LogoPanelFactory = std::function<QWidget *(MainWindow *window)>;

    static void SetUpTestSuite();

    // Loads the texts of `language` ("en", "zh_Hans") in place of the current ones; any other
    // name leaves every key untranslated.
    static void useLanguage(const QString &language);

    // The stock buttons of a dialog or panel, left to right (no close or back button).
    static QList<QPushButton *> rowButtons(const QWidget *dialog);

    // The button of an open (visible) dialog whose text is the current translation of `textKey`;
    // null when no open dialog has one.
    static QPushButton *openDialogButton(const char *textKey);
    // Answers the open dialog (also a modal one, from the event loop it runs) by clicking that
    // button; false when there is none.
    static bool pressDialogButton(const char *textKey);

    // Signs the player in with a one-time code of the local server (its webapi.login_code), as
    // the outer sign-in does; a test failure when the session does not come up.
    static void signInWithCode(const QString &code);

protected:
    // `doubles` stand in for the real models of their ids (each double's class declares that id);
    // every other id gets the client's real model.
    explicit DialogTest(std::map<int, std::shared_ptr<Model>> doubles = {});
    ~DialogTest() override;

    // The main window, made once and shown normal at (`x`, `y`) with the fixed size (the
    // window's minimum width is larger); a patterned page fills its central cell.
    MainWindow *showMainWindow(int x = 40, int y = 30);
    // Makes the main window's logo panel when showMainWindow makes the window; none when empty.
    LogoPanelFactory logoPanel;
    // Deletes the main window and the toast and shuts the models down; the destructor does it at
    // the latest.
    void closeClient();

    const std::map<int, std::shared_ptr<Model>> m_doubles;
    ModelProvider registry;
    KivMainViewManager views;
};
