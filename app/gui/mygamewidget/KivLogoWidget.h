// The picture of the notification, push and DLC cards: one downloaded picture inside a mask label
// with rounded corners and a hover overlay. With a "gameId" in its parameters it shows that
// game's library logo instead, hidden until the logo has arrived, and again after every library
// update.
#pragma once

#include "KivLogoWidgetViewModel.h"
#include "ViewParams.h"

#include <QSize>
#include <QWidget>

#include <memory>
#include <string>

class KivMaskLabel;
class QVBoxLayout;

class KivLogoWidget : public QWidget, public KivLogoWidgetViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivLogoWidget(QWidget *parent = nullptr, const ViewParams &params = {});
    ~KivLogoWidget() override;

    // How a picture is fitted: scaled to the mask label's size times `scale` with the Qt aspect
    // ratio mode `aspectMode` (0 ignore, 1 keep, 2 keep by expanding). Called before
    // setLogoLabel, which hands the scale to the mask label.
    void setMaskRadius(int aspectMode, float scale);
    // Creates the mask label on the first call; every call gives it the fixed size and the corner
    // radius and adds it to the layout with the alignment. It is the layout's first item.
    void setLogoLabel(const QSize &size, Qt::Alignment alignment, int radius);
    // Non-zero draws the overlay over the picture.
    void setMaskState(int state);
    // Downloads the picture and shows it in the mask label once it arrives; a failed download or
    // bytes that are no picture change nothing. An empty address does nothing.
    void updateLogo(const std::string &address) override;

    // Null until setLogoLabel.
    KivMaskLabel *maskLabel() const { return m_maskLabel; }

private:
    bool showsGameLogo() const;
    void onIconDownloaded(bool success, const std::string &url, const std::string &bytes);

    ViewParams m_params;
    std::shared_ptr<KivLogoWidgetViewModel> m_viewModel;
    QVBoxLayout *m_layout;
    KivMaskLabel *m_maskLabel = nullptr;
    int m_aspectMode = Qt::KeepAspectRatio;
    float m_scale = 1.0f;
};
