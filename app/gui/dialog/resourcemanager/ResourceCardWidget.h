// One resource package in the resource manager: its name and size, the required badge or a status
// text, the progress fill while it downloads, and one button offering the next choice. It keeps
// no package logic: it shows a record and a card code and reports the player's choice.
#pragma once

#include "ResourcePackageTypes.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class ResourceCardWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardWidth = 258;
    static constexpr int kCardHeight = 48;

    explicit ResourceCardWidget(QWidget *parent = nullptr);

    void setData(const ResourceCardInfo &record);
    // The card code (CardActionState) and the downloaded percentage, 0 to 100.
    void setProgress(int code, float percent);
    QString key() const;

    int code() const { return m_code; }
    float percent() const { return m_percent; }

signals:
    // NextActionState: keep (3) or remove (2).
    void sigNextActionState(QString key, int nextUi);

private:
    void redraw();
    void showLook(bool highlighted);
    void showButton(const char *icon, bool withText);
    void onClicked();

    ResourceCardInfo m_record;
    int m_code = static_cast<int>(CardActionState::kCardNotDownloaded);
    float m_percent = 0.0f;
    QWidget *m_panel;
    QHBoxLayout *m_panelLayout;
    QLabel *m_corner;
    QLabel *m_name;
    QLabel *m_size;
    QLabel *m_badge;
    QLabel *m_status;
    QWidget *m_progressLine;
    QPushButton *m_button;
};
