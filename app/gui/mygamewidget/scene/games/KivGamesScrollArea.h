// The scroll area that carries the games strip's row of buttons; it asks for room for the row.
#pragma once

#include <QScrollArea>

class KivGamesScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override { return QSize(888, 40); }
};
