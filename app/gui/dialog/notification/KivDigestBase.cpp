/*
 * Gives the cards a style made of bare properties without a selector, and logs each card's end.
 */
#include "KivDigestBase.h"

#include <QDebug>

KivDigestBase::KivDigestBase(QWidget *parent)
    : QWidget(parent)
{}

KivDigestBase::~KivDigestBase()
{
    qDebug() << "~KivDigestBase";
}

QString KivDigestBase::textStyle(const QString &border, int fontPx, int fontWeight,
                                 const QString &colour)
{
    // Each arg fills the lowest marker left, so the calls follow %1 to %4: 14 as fontPx gives
    // font-size:14px.
    return QStringLiteral("background-color:transparent;"
                          "border: %1;"
                          "border-radius: 4px;"
                          "font-size:%2px;"
                          "font-weight:%3;"
                          "color: %4;")
        .arg(border)
        .arg(fontPx)
        .arg(fontWeight)
        .arg(colour);
}
