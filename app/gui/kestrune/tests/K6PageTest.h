// The K6 page's QML in its native host, shown in the test main window over the game scene: the
// page's items by name, script expressions in its scope, and no QML warning (a missing module or
// an unknown property fails the case). A fixture prepares the stores in prepare(), before the
// page loads.
#pragma once

#include "K6BackgroundWidget.h"

#include "DialogTest.h"
#include "K6TestSupport.h"
#include "MainWindow.h"
#include "MyGamesModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class K6PageTest : protected FreshHome, public DialogTest
{
protected:
    using DialogTest::DialogTest;

    virtual void prepare() {}

    void SetUp() override
    {
        main = showMainWindow();
        emit ModelProvider::getModel<MyGamesModel>()->sigSwitchScene(ui::SceneTypeGame);
        prepare();
        widget = std::make_unique<K6BackgroundWidget>(main, ViewParams{{"gameId", "37"}});
        QObject::connect(widget->quickWidget()->engine(), &QQmlEngine::warnings, widget.get(),
                         [this](const QList<QQmlError> &list) {
                             for (const QQmlError &warning : list)
                                 warnings << warning.toString();
                         });
        widget->setGeometry(main->floatWidgetGeometry());
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        ASSERT_EQ(widget->quickWidget()->status(), QQuickWidget::Ready)
            << widget->quickWidget()->errors().value(0).toString().toStdString();
    }
    void TearDown() override
    {
        widget.reset();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }

    QQuickItem *page() const { return widget->quickWidget()->rootObject(); }
    // The page's item of that name, searched through the visual tree (repeated delegates have no
    // object parent).
    QQuickItem *item(const char *name) const { return find(page(), QString::fromLatin1(name)); }
    // The same over the whole scene, pop-ups included.
    QQuickItem *anywhere(const char *name) const
    {
        return find(widget->quickWidget()->quickWindow()->contentItem(), QString::fromLatin1(name));
    }
    // With `laidOut`, only an item with a width counts (a replaced one may linger, unsized,
    // until it is deleted).
    static QQuickItem *find(QQuickItem *from, const QString &name, bool laidOut = false)
    {
        if (!from || (from->objectName() == name && (!laidOut || from->width() > 0)))
            return from;
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = find(child, name, laidOut))
                return found;
        }
        return nullptr;
    }
    // The value of a script expression in the page's scope.
    QVariant evaluate(const QString &expression)
    {
        QQmlExpression script(widget->quickWidget()->rootContext(), page(), expression);
        const QVariant value = script.evaluate();
        EXPECT_FALSE(script.hasError()) << script.error().toString().toStdString();
        return value;
    }
    // Returns once the QML has rendered a frame after this call (a grab before it shows the
    // last one).
    void nextFrame()
    {
        QQuickWindow *window = widget->quickWidget()->quickWindow();
        QSignalSpy rendered(window, &QQuickWindow::afterRendering);
        window->update();
        EXPECT_TRUE(rendered.wait(5000)) << "no frame rendered";
    }
    // A left click at `at` in the item's own coordinates.
    void click(QQuickItem *on, QPointF at)
    {
        QTest::mouseClick(widget->quickWidget(), Qt::LeftButton, {}, on->mapToScene(at).toPoint());
    }
    void clickCentre(QQuickItem *on) { click(on, QPointF(on->width() / 2, on->height() / 2)); }

    MainWindow *main = nullptr;
    std::unique_ptr<K6BackgroundWidget> widget;
    QStringList warnings;
};
