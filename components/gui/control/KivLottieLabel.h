// A label that plays a small vector animation (rendered frame by frame on the GUI thread) or
// shows a still image. An animation that cannot be read, parsed, or has no frames or frame rate
// plays nothing: no timer, an empty pixmap and one warning line.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QSize>

#include <deque>
#include <memory>
#include <vector>

namespace rlottie {
class Animation;
}
class QTimer;

class KivLottieLabelViewModel : public QObject,
                                public std::enable_shared_from_this<KivLottieLabelViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void onFrameReady(const uint32_t *buffer, int height, int bytesPerLine) = 0;
    };

    explicit KivLottieLabelViewModel(Delegate *delegate);
    ~KivLottieLabelViewModel() override;

    void init(const QSize &renderSize, double ratio);
    void play(const QString &path);
    // False (with a warning) when the animation cannot be used; nothing is then loaded.
    bool load(const QString &path);
    void stopAtFirstFrame();
    void resume();
    void release();

    double ratio() const { return m_ratio; }
    QTimer *timer() const { return m_timer.get(); }
    int frame() const { return m_frame; }
    bool hasAnimation() const { return m_animation != nullptr; }

public slots:
    void onTimeout();

private:
    Delegate *m_delegate;
    std::string m_json;
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    std::shared_ptr<rlottie::Animation> m_animation;
    int m_frame = 0;
    std::unique_ptr<QTimer> m_timer;
    std::vector<uint32_t> m_buffer;
    QSize m_renderSize{24, 24};
    double m_ratio = 2.0;
};

class KivLottieLabel : public QLabel, public KivLottieLabelViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivLottieLabel(const QSize &renderSize, QWidget *parent = nullptr);
    ~KivLottieLabel() override;

    void setLottieFile(const QString &path);
    void setImageFile(const QString &path);
    void stop();
    void start();
    void renderImage();

    bool isStopped() const { return m_stopped; }
    KivLottieLabelViewModel *viewModel() const { return m_viewModel.get(); }

    void onFrameReady(const uint32_t *buffer, int height, int bytesPerLine) override;

protected:
    bool event(QEvent *event) override;

private:
    double pixelRatio() const;

    std::deque<std::unique_ptr<QPixmap>> m_frames;
    std::shared_ptr<KivLottieLabelViewModel> m_viewModel;
    QSize m_renderSize;
    bool m_stopped = false;
    QString m_imagePath;
    QString m_lottiePath;
};
