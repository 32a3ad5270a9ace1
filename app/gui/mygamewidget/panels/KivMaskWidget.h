// One resting picture of the carousel: a pixmap painted into a fixed size, hidden at first.
#pragma once

#include <QPixmap>
#include <QWidget>

class KivMaskWidget : public QWidget
{
    Q_OBJECT

public:
    KivMaskWidget(QWidget *parent, const QSize &size, int cornerRadius, const QPixmap &pixmap);

    const QPixmap &pixmap() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_cornerRadius;
    QSize m_size;
    QPixmap m_pixmap;
};
