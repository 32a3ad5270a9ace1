#include "KivEmptyWidget.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

#include "svgbutton/KivBasePushButton.h"

#include <QCoreApplication>
#include <QDebug>

KivEmptyWidget::KivEmptyWidget(QWidget *parent, const ViewParams &params)
    : KivPlaceholderPage(
          parent, params,
          {":/png/icon/empty/empty_box.png", QT_TRANSLATE_NOOP("KIV", "no-game-here"),
           QT_TRANSLATE_NOOP("KIV", "you-have-not-bought-any-game-yet-go-to-store-and-check-it-out"),
           QT_TRANSLATE_NOOP("KIV", "go-to-store")})
{
    connect(button(), &QPushButton::clicked, this, [] {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        if (!games)
            return;
        emit games->sigSwitchSceneFromElsewhere(ui::SceneTypeStore, -1);
        emit games->sigSwitchScene(ui::SceneTypeStore);
        emit games->sigSwitchTitleDockStatus(false);
        emit games->sigSwitchGameWidgetStatus(false);
    });
}

KivEmptyWidget::~KivEmptyWidget()
{
    qDebug() << "~KivEmptyWidget";
}
