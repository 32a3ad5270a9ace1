// The client's picture carousel: one picture at a time with rounded corners, sliding sideways
// as one strip that wraps around at both ends, with an indicator bar, edge arrows and a timer
// that moves on by itself. Pictures are handed in as pixmaps; their positions follow the list:
// an insertion or removal moves the resting pictures and segments after it.
#pragma once

#include "SlideContainerBase.h"
#include "ViewParams.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class KivDirectionButtonContainer;
class KivIndicatorContainer;
class KivMaskWidget;
class QLabel;
class QTimer;

class KivSlideView : public QWidget, public slideview::ISlideContainerBase
{
    Q_OBJECT

public:
    // Sizes are widths; heights follow from `aspectRatio` (width / height). `interval` is the
    // timer's period in milliseconds, truncated; the timer starts with setAutoSlideInterval or,
    // with `autoPlay`, when the pointer leaves. Every entry of a non-empty `attributes` also
    // reaches the arrows and the indicator.
    KivSlideView(QWidget *parent, int initialWidth, bool showArrows, bool showIndicator,
                 bool autoPlay, float aspectRatio, int minimumWidth, int maximumWidth,
                 float interval, int cornerRadius, const ViewParams &attributes);

    bool applyAttributes() override { return true; }
    // The same interval again does nothing; 0 stops the timer; any other starts it.
    void setAutoSlideInterval(int ms);

    int count() const { return m_pictures.size(); }
    int currentIndex() const { return m_currentIndex; }
    QLabel *stripLabel() const { return m_stripLabel; }
    QTimer *slideTimer() const { return m_timer; }
    // The running slide; null at rest.
    QPropertyAnimation *slide() const { return m_slide; }
    KivIndicatorContainer *indicator() const { return m_indicator; }
    KivDirectionButtonContainer *arrows() const { return m_arrows; }
    const QList<KivMaskWidget *> &restingPictures() const { return m_resting; }

signals:
    void signalImageClicked(int index);

public slots:
    void addImage(QPixmap pixmap);
    // At `index` of the list (past the end: appended; negative: ignored). A null pixmap is
    // ignored. The view then rests on picture 0.
    void insertImage(int index, QPixmap pixmap);
    // Removes the picture at `index`; a negative index or one past the end does nothing.
    void removeImage(int index);
    void setCurrentIndex(int index, bool isAni, bool hovered,
                         slideview::SCROLL_DIRECTION direction);
    void setCurrentIndex(int index, bool isAni, bool hovered);
    void setCurrentIndex(int index, bool isAni);
    void setCurrentIndex(int index);
    void slideToLeft();
    void slideToRight();
    void onImageHovered(bool hover_in);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildStrip(const QSize &size);
    // The picture with its corners rounded for the view's height.
    QPixmap roundedCopy(const QPixmap &pixmap) const;
    void startSlide(int from, int to);
    void showResting(int index);
    int restingX(int index) const;
    void pointerIn(bool withCursor);
    void pointerOut(bool withCursor);
    int ownAttribute(const char *key, int fallback) const;

    bool m_showArrows;
    bool m_showIndicator;
    bool m_autoPlay;
    float m_aspectRatio;
    int m_interval;
    int m_cornerRadius;
    ViewParams m_attributes;
    ViewParams m_arrowAttributes;
    ViewParams m_indicatorAttributes;
    KivDirectionButtonContainer *m_arrows = nullptr;
    KivIndicatorContainer *m_indicator = nullptr;
    QList<QPixmap> m_pictures;
    // The resting picture of each position of m_pictures.
    QList<KivMaskWidget *> m_resting;
    QPixmap m_strip;
    QLabel *m_stripLabel = nullptr;
    int m_currentIndex = -1;
    QTimer *m_timer;
    QPointer<QPropertyAnimation> m_slide;
};
