// A native game page's background: paints the game's picture or the current frame of its
// background video so that it covers the whole widget without distortion.
#pragma once

#include "KivBackgroundWidgetViewModel.h"
#include "ViewParams.h"

#include <QImage>
#include <QLabel>
#include <QRect>
#include <QSize>

#include <memory>

// The part of an image of `image` size that covers a widget of `widget` size: the image's middle,
// cut at the top and bottom (wider widget) or at the sides (taller widget).
QRect coverSourceRect(const QSize &widget, const QSize &image);

class KivBackgroundWidget : public QLabel, public KivBackgroundWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    // `params` "gameId": the game whose picture and video this background shows.
    KivBackgroundWidget(QWidget *parent, const ViewParams &params);
    ~KivBackgroundWidget() override;

    const std::shared_ptr<KivBackgroundWidgetViewModel> &viewModel() const { return m_viewModel; }
    // What is painted; null until the first picture or frame.
    const QImage &currentImage() const { return m_currentImage; }

    void showPendingImage() override;
    bool isBackgroundVisible() override;
    void setPendingImage(QImage image) override;
    bool wantsDirectFrames() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ViewParams m_params;
    std::shared_ptr<KivBackgroundWidgetViewModel> m_viewModel;
    QImage m_currentImage;
    QImage m_pendingImage;
};
