// The thin progress bars and the radio group of the client's pages and dialogs.
#pragma once

#include <QLabel>
#include <QWidget>

class QButtonGroup;
class QAbstractButton;
class QProgressBar;

// Rounded ends of a filled bar at `value` (0–100): left 3 from 3 up, else 2; right 0 up to 1,
// 2 at 2, 3 from 3 up.
struct ChunkRadii
{
    int left;
    int right;
};
ChunkRadii chunkRadii(int value);

// A rounded bar whose fill fades from the style colour into white over its last 32 px, with a
// glowing white dot at the end of the fill. It restyles on a changed value or colour only.
class KivProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit KivProgressBar(QWidget *parent = nullptr);

    void setStyleKey(const QString &color);
    void setRange(int minimum, int maximum);
    void setValue(int value);

    QProgressBar *bar() const { return m_bar; }
    QLabel *dot() const { return m_dot; }

private:
    void restyle();

    QString m_color = QStringLiteral("white");
    QLabel *m_dot;
    QProgressBar *m_bar;
    int m_styledValue = -1;
};

// Two bars drawn over each other in one rounded container: a light one and a dark one.
class KivTwoProgressBar : public QLabel
{
    Q_OBJECT
public:
    KivTwoProgressBar(const QString &darkColor, const QString &lightColor,
                      QWidget *parent = nullptr);

    void setProgressValue(int value);
    void setValue(int value);
    void setRange(int minimum, int maximum);

    QProgressBar *lightBar() const { return m_lightBar; }
    QProgressBar *darkBar() const { return m_darkBar; }

private:
    QString m_lightColor;
    QString m_darkColor;
    QProgressBar *m_lightBar;
    QProgressBar *m_darkBar;
};

// A vertical group of exclusive radio buttons; `clickedAtIndex` names the one that became
// checked.
class KivRadioGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KivRadioGroupWidget(const QStringList &labels, QWidget *parent = nullptr);

    // Out-of-range indexes are ignored.
    void setChecked(int index, bool checked);
    void setEnabled(bool enabled);
    QButtonGroup *group() const { return m_group; }

signals:
    void clickedAtIndex(int index);

private:
    void onToggled(QAbstractButton *button, bool checked);

    QButtonGroup *m_group;
};
