// The client's vector-image widget, which signals when the pointer enters and leaves it, and the
// menu rows built on it. Object names are the style sheet's selectors and the placement's contract.
#pragma once

#include "ViewParams.h"

#include <QColor>
#include <QSvgWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class KivSvgWidget : public QSvgWidget
{
    Q_OBJECT
public:
    explicit KivSvgWidget(QWidget *parent = nullptr, const ViewParams &params = {});
    ~KivSvgWidget() override;

signals:
    void hoverIn();
    void hoverOut();

protected:
    // A release also ends the hover, though the pointer may still be inside.
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ViewParams m_params;
};

// A parentless `KivSvgWidget` showing the file at `path`.
KivSvgWidget *newSvgWidget(const QString &path);

// A caption of the state button as an SVG picture for QSvgWidget::load: `text` in 18 px bold
// `colour`, centred in a picture 24 px high and 16 px wider than the text.
QByteArray captionArt(const QString &text, const QColor &colour = Qt::white);

class KivMenuItem : public KivSvgWidget
{
    Q_OBJECT
public:
    KivMenuItem(const QString &text, const QString &subtitle, int spacingFlag, int itemHeight,
                int rowHeight);
    KivMenuItem(const QString &text, int spacingFlag, int itemHeight);

    void setLeftIcon(const QString &path, int spacing);
    void setRightIcon(const QString &path, const QSize &size, int spacing);
    void setTextAndRightIconVisible(const QString &text, bool visible);
    void setDanger();
    void setNotifyDotVisible(bool visible);
    // The three style setters ignore an empty argument.
    void setTextColor(const QString &color);
    void setTextStyle(const QString &sheet);
    void setSubtitleStyle(const QString &sheet);
    // Stores the subtitle and shows it when the item has a subtitle row; it adds no row.
    void setSubtitle(const QString &subtitle);

    QLabel *textLabel() const { return m_textLabel; }
    QLabel *subtitleLabel() const { return m_subtitleLabel; }
    QLabel *notifyDot() const { return m_notifyDot; }
    KivSvgWidget *leftIcon() const { return m_leftIcon; }
    KivSvgWidget *rightIcon() const { return m_rightIcon; }
    QHBoxLayout *rowLayout() const { return m_rowLayout; }
    QHBoxLayout *subtitleLayout() const { return m_subtitleLayout; }
    int itemHeight() const { return m_itemHeight; }
    int rowHeight() const { return m_rowHeight; }

private:
    QLabel *m_textLabel;
    QLabel *m_subtitleLabel = nullptr;
    QLabel *m_notifyDot;
    KivSvgWidget *m_leftIcon;
    KivSvgWidget *m_rightIcon;
    QHBoxLayout *m_rowLayout;
    QVBoxLayout *m_outerLayout;
    QHBoxLayout *m_subtitleLayout = nullptr;
    int m_itemHeight;
    int m_rowHeight;
    int m_spacingFlag;
    QString m_subtitle;
};

class KivPureTextMenuItem : public KivSvgWidget
{
    Q_OBJECT
public:
    KivPureTextMenuItem(const QString &text, const QString &subtitle, int itemHeight);
    KivPureTextMenuItem(const QString &text, int itemHeight);

    QLabel *textLabel() const { return m_textLabel; }
    QLabel *subtitleLabel() const { return m_subtitleLabel; }

private:
    QLabel *m_textLabel;
    QLabel *m_subtitleLabel = nullptr;
    QHBoxLayout *m_rowLayout;
    QVBoxLayout *m_outerLayout;
    int m_itemHeight;
    QString m_subtitle;
};

// A row of 172 px with a text of up to two lines and a right arrow; a release emits `clicked`.
class VertMenuItem : public KivSvgWidget
{
    Q_OBJECT
public:
    VertMenuItem(const QString &text, int width);
    ~VertMenuItem() override;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_textLabel;
    KivSvgWidget *m_arrow;
    QHBoxLayout *m_layout;
    int m_width; // given by callers, not used
};

class KivVSeperatorWidget : public KivSvgWidget
{
    Q_OBJECT
public:
    explicit KivVSeperatorWidget(QWidget *parent = nullptr, const ViewParams &params = {});
};
