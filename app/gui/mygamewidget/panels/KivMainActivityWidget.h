// The game page's main activity: its picture with a click area over the lower right part and a
// title button under it; both open the activity's link. Hidden until the picture has arrived.
#pragma once

#include "KivMainActivityWidgetViewModel.h"
#include "ViewParams.h"

#include <QWidget>

#include <memory>

class KivGameItemButton;
class KivLogoLabel;
class QPushButton;

class KivMainActivityWidget : public QWidget, public KivMainActivityWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    KivMainActivityWidget(QWidget *parent, const ViewParams &params);
    ~KivMainActivityWidget() override;

    void updateMainActivity(const std::string &style, const MainActivity &activity) override;

    KivLogoLabel *pictureLabel() const { return m_picture; }
    QPushButton *clickArea() const { return m_clickArea; }
    KivGameItemButton *titleButton() const { return m_title; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

private:
    ViewParams m_params;
    std::shared_ptr<KivMainActivityWidgetViewModel> m_viewModel;
    KivLogoLabel *m_picture;
    QPushButton *m_clickArea;
    KivGameItemButton *m_title;
    MainActivity m_activity;
    std::string m_style = "v1";
    int m_gameId = 0;
};
