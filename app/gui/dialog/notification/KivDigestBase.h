// The base of the notification cards: the click with the card's id, and the one style template
// of the cards' text widgets.
#pragma once

#include <QString>
#include <QWidget>

class KivDigestBase : public QWidget
{
    Q_OBJECT
public:
    explicit KivDigestBase(QWidget *parent = nullptr);
    ~KivDigestBase() override;

    // The cards' text style: transparent, 4-pixel corners, with the border, the font size in
    // pixels, the font weight and the colour given.
    static QString textStyle(const QString &border, int fontPx, int fontWeight,
                             const QString &colour);

signals:
    void clicked(int id);
};
