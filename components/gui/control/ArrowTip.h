// Speech-bubble tips with a small arrow on one side. Their owners place, show and hide them.
#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class KivTipCloseButton;

// Arrow placements: 0 right edge, 1 below (12 px from the left), 2 above (12 px from the left),
// 3 above (12 px from the right). Only placements 0 and 1 can have a close button.
class ArrowTip : public QWidget
{
    Q_OBJECT
public:
    ArrowTip(const QString &text, int placement, int closeFlag, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_label; }
    KivTipCloseButton *closeButton() const { return m_closeButton; }

signals:
    void sigClose();

private:
    int m_placement;
    QBoxLayout *m_layout;
    QString m_text;
    QLabel *m_label;
    int m_closeFlag;
    KivTipCloseButton *m_closeButton = nullptr;
};

ArrowTip *newArrowTipKind0(const QString &text, QWidget *parent);
ArrowTip *newArrowTipKind0Flat(const QString &text, QWidget *parent);
ArrowTip *newArrowTipKind1(const QString &text, QWidget *parent);
ArrowTip *newArrowTipKind2(const QString &text, QWidget *parent);
ArrowTip *newArrowTipKind3(const QString &text, QWidget *parent);

// A tool-tip window with an arrow on its right, a rich text of 166 px whose links ask for
// sign-in, and a close button.
class RightArrowTip : public QWidget
{
    Q_OBJECT
public:
    explicit RightArrowTip(const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QLabel *textLabel() const { return m_label; }
    KivTipCloseButton *closeButton() const { return m_closeButton; }

signals:
    void sigLogin();
    void sigClose();

private:
    QBoxLayout *m_layout;
    QString m_text;
    QLabel *m_label;
    KivTipCloseButton *m_closeButton;
};

void setLinkText(RightArrowTip *tip, const QString &text);
