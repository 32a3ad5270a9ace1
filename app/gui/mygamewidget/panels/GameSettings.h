// The Driftwing title's display and graphics settings: every control reads and writes the title's
// bin/Vexa.ini at once. Made once by its owner and shown again; each showing reads the file anew.
#pragma once

#include "DialogBase.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <optional>

class QButtonGroup;
class QComboBox;
class QAbstractButton;
class QVBoxLayout;

// The warning that a window-mode resolution is larger than the desktop.
class ResolutionWarning : public TextDialogBase
{
    Q_OBJECT
public:
    ResolutionWarning(const QString &text, QWidget *parent);
};

class GameSettings : public QDialog
{
    Q_OBJECT
public:
    explicit GameSettings(QWidget *parent);
    ~GameSettings() override;

    // Raises the dialog when it is visible; otherwise centres it on the main window's content,
    // reads the file again and opens it window-modal.
    void showDialog();
    void refreshValues();

    QButtonGroup *windowModes() const { return m_windowModes; }
    QComboBox *resolutions() const { return m_resolutions; }
    // Terrain detail, view distance, model detail, texture quality.
    QComboBox *level(int index) const { return m_levels[index]; }
    QWidget *titleBar() const { return m_titleBar; }
    ResolutionWarning *resolutionWarning() const { return m_warning; }
    // The four presets, lowest first.
    QAbstractButton *preset(int index) const { return m_presets[index]; }

public slots:
    void currentResolutionChanged();
    void onWindowModeChanged(QAbstractButton *button, bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *createTitleBar();
    QWidget *createGameModeSection();
    QWidget *createGraphicsSection();
    QWidget *createPresetsSection();
    static QComboBox *createComboBox(const QStringList &texts, const QStringList &data);
    void applyPresetRenderOptions();
    bool checkResolutionFits(int width, int height);
    void selectStoredResolution();

    QWidget *m_titleBar = nullptr;
    QButtonGroup *m_windowModes = nullptr;
    QComboBox *m_resolutions = nullptr;
    QComboBox *m_levels[4] = {};
    QAbstractButton *m_presets[4] = {};
    QPointer<ResolutionWarning> m_warning;
    bool m_dragging = false;
    QPoint m_dragPosition;
};
