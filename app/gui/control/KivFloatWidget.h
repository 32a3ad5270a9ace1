// An in-window dialog: a child of the main window laid over its page area, with the accept,
// reject and done vocabulary of a dialog. It follows the main window, stays under the main
// window's first-sight overlay and closes as rejected when the session ends passively.
#pragma once

#include <QRect>
#include <QWidget>

class QVBoxLayout;

class KivFloatWidget : public QWidget
{
    Q_OBJECT

public:
    // `parent` must be the main window.
    explicit KivFloatWidget(QWidget *parent);
    ~KivFloatWidget() override;

    void open();
    // Takes effect at the next placement.
    void setTopOffset(int offset);
    int topOffset() const { return m_topOffset; }
    void syncPosition();

    // The panel's geometry over a main window whose own rectangle is `mainRect` (origin 0, 0).
    // A normal window gives the size of `content` and the position of `floatArea`; a maximised
    // or full-screen one covers its whole rectangle. The top offset is cut from the top.
    static QRect placement(bool normalState, const QRect &mainRect, const QRect &content,
                           const QRect &floatArea, int topOffset);

signals:
    void accepted();
    void rejected();
    void finished(int result);

public slots:
    virtual void accept();
    virtual void reject();
    virtual void done(int result);
    void onPassiveLogout();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    QVBoxLayout *contentLayout() const { return m_contentLayout; }

private:
    QVBoxLayout *m_contentLayout = nullptr;
    QRect m_mainRect;
    int m_topOffset = 0;
};
