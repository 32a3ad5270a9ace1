// The full-page background of the T8 page: the edition's video frame or still picture, covering
// the widget with its aspect kept, under a mask over the top 200 px and, while the pipeline
// shows progress, a second mask over the bottom 200 px.
#pragma once

#include "T8BackgroundWidgetViewModel.h"

#include <QImage>
#include <QLabel>

#include <memory>

class T8BackgroundWidget : public QLabel, public T8BackgroundWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    explicit T8BackgroundWidget(int edition, QWidget *parent = nullptr);
    ~T8BackgroundWidget() override;

    const QImage &currentImage() const { return m_image; }
    bool bottomMaskShown() const { return m_bottomMaskShown; }
    T8BackgroundWidgetViewModel *viewModel() const { return m_viewModel.get(); }

    // The view model's delegate.
    void setImage(QImage image) override;
    bool isShown() override;
    void setBottomMaskVisible(bool shown) override;
    void notifyVideoPlayed(bool play) override;
    void showStill(QImage image) override;
    bool takesFrameSink() override;

signals:
    void sigBgVideoPlayed(bool play);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const int m_edition;
    std::shared_ptr<T8BackgroundWidgetViewModel> m_viewModel;
    QImage m_image;
    QImage m_nextImage;
    QImage m_topMask;
    QImage m_bottomMask;
    bool m_bottomMaskShown = false;
};
