/*
 * A placeholder page filled with the signed-out picture and texts, whose button emits the session
 * model's sigRequestUserLogin.
 */
#include "KivNoLoginWidget.h"

#include "ModelProvider.h"
#include "UserSessionModel.h"

#include "svgbutton/KivBasePushButton.h"

#include <QCoreApplication>
#include <QDebug>

// QT_TRANSLATE_NOOP only marks the keys; the base class translates them, in the same "KIV"
// context.
KivNoLoginWidget::KivNoLoginWidget(QWidget *parent, const ViewParams &params)
    : KivPlaceholderPage(parent, params,
                         {":/png/icon/empty/empty_pic_erro.png",
                          QT_TRANSLATE_NOOP("KIV", "You-are-not-logged-in"),
                          QT_TRANSLATE_NOOP("KIV", "Please-log-in-to-check-your-games"),
                          QT_TRANSLATE_NOOP("KIV", "login")})
{
    // The session model is looked up at each click; without one the click does nothing.
    connect(button(), &QPushButton::clicked, this, [] {
        if (const auto session = ModelProvider::getModel<UserSessionModel>())
            emit session->sigRequestUserLogin();
    });
}

KivNoLoginWidget::~KivNoLoginWidget()
{
    qDebug() << "~KivNoLoginWidget";
}
