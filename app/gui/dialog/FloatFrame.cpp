/*
 * Turns a given widget into a dimmed layer with one centred card, and makes the matching close
 * button; the caller supplies the layout and fills the returned card.
 */
#include "FloatFrame.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

QWidget *buildDimmedFloat(QWidget *floatWidget, QBoxLayout *floatLayout, const FloatCard &card)
{
    floatWidget->setObjectName(QStringLiteral("KivFloatWidget"));
    floatWidget->setAttribute(Qt::WA_StyledBackground);
    floatWidget->setStyleSheet(QStringLiteral("#KivFloatWidget{background: #B2000000}"));
    auto *cardWidget = new QWidget(floatWidget);
    const QString name = QString::fromLatin1(card.name);
    cardWidget->setObjectName(name);
    cardWidget->setAttribute(Qt::WA_StyledBackground);
    cardWidget->setStyleSheet(QStringLiteral("#%1{background:%2;border-radius: 4px}")
                                  .arg(name, QString::fromLatin1(card.background)));
    // With a height of 0 only the width is fixed, so a card 400 px wide grows with its content.
    if (card.height > 0)
        cardWidget->setFixedSize(card.width, card.height);
    else
        cardWidget->setFixedWidth(card.width);
    floatLayout->addWidget(cardWidget, 0, Qt::AlignCenter);
    return cardWidget;
}

// The button comes without a click handler or position; the caller connects it and places it.
QPushButton *newFloatCloseButton(QWidget *parent)
{
    auto *close = new QPushButton(parent);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    close->setDefault(false);
    close->setFocusPolicy(Qt::NoFocus);
    return close;
}
