/*
 * Builds the cards' shared text style by filling one style sheet template.
 */
#include "KivDigestBase.h"

#include <QDebug>

namespace {

const char kTextStyle[] = "background-color:transparent;\n"
                          "border: %1;\n"
                          "border-radius: 4px;\n"
                          "font-size:%2px;\n"
                          "font-weight:%3;\n"
                          "color: %4;";

} // namespace

KivDigestBase::KivDigestBase(QWidget *parent)
    : QWidget(parent)
{}

KivDigestBase::~KivDigestBase()
{
    qDebug() << "~KivDigestBase";
}

// Each arg() call fills the lowest-numbered marker still left, so the calls must keep the order of
// %1 to %4: border, size, weight, colour.
QString KivDigestBase::textStyle(const QString &border, int fontPx, int fontWeight,
                                 const QString &colour)
{
    return QString::fromLatin1(kTextStyle).arg(border).arg(fontPx).arg(fontWeight).arg(colour);
}
