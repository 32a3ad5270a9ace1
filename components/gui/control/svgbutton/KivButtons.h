// The simple members of the push-button family: an object name for the style sheet and, for a
// few, a text, a red notification dot, a dynamic property or hover signals.
#pragma once

#include "KivBasePushButton.h"

class QLabel;

class FeedbackButton : public KivBasePushButton
{
    Q_OBJECT
public:
    FeedbackButton();
};

class KivTextButtonShallow : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivTextButtonShallow(QWidget *parent = nullptr);
};

class KivBlueTextButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivBlueTextButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivCloseButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivCloseButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivTipCloseButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivTipCloseButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivGoBackButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivGoBackButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivMinButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivMinButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivMaxButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivMaxButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivMenuStateButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivMenuStateButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivDlcMoreButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivDlcMoreButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivStoreButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivStoreButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class T8SwitchToNewButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit T8SwitchToNewButton(QWidget *parent = nullptr, const ViewParams &params = {});
};

class KivDlcStateButton : public KivBasePushButton
{
    Q_OBJECT
public:
    KivDlcStateButton();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class KivHomeButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivHomeButton(QWidget *parent = nullptr);

signals:
    void sigHoverIn();
    void sigHoverOut();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// The red dot of the dotted buttons: a hidden child label that lets the mouse through.
QLabel *newNotifyDot(QWidget *button, int size, const QString &objectName, const QString &style);

class KivMyGameButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivMyGameButton(QWidget *parent = nullptr, const ViewParams &params = {});
    // Showing places the dot from the current size hint first; hiding leaves it in place.
    void setDotVisible(bool visible);
    QLabel *dot() const { return m_dot; }

private:
    QLabel *m_dot;
};

class KivTitleBarMenuButton : public KivBasePushButton
{
    Q_OBJECT
public:
    explicit KivTitleBarMenuButton(QWidget *parent = nullptr, const ViewParams &params = {});
    QLabel *dot() const { return m_dot; }

public slots:
    void onShowDotImg(bool show);

private:
    QLabel *m_dot;
};
