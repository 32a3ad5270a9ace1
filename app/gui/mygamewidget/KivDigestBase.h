// The common base of the clickable cards that stand for one notification, push or DLC, and the one
// style sheet their text widgets share.
#pragma once

#include <QString>
#include <QWidget>

class KivDigestBase : public QWidget
{
    Q_OBJECT
public:
    explicit KivDigestBase(QWidget *parent = nullptr);
    ~KivDigestBase() override;

    // The cards' text style: a transparent background with rounded corners of 4 px, the border,
    // the font size in px, the font weight and the colour.
    static QString textStyle(const QString &border, int fontPx, int fontWeight,
                             const QString &colour);

signals:
    // The card's identifier.
    void clicked(int id);
};
