// A frameless dialog frame: a title of a chosen size and alignment above a content layout, its own
// close button "closeButton" (rejects), and an optional top widget laid across the frame's top
// whenever the dialog is shown.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QPointer>

class QLabel;
class QPushButton;
class QVBoxLayout;

class KivDialog : public QDialog
{
    Q_OBJECT

public:
    // A title font size of 0 keeps the style sheet's; a header height of 0 gives no header row.
    KivDialog(QWidget *parent, int titleFontSize, int headerHeight, const QMargins &contentMargins,
              Qt::Alignment titleAlignment);

    void setTitle(const QString &title);
    // The dialog lays `widget` at (50, 42), its width less 100 and `height` high, when shown.
    void setTopWidget(int height, QWidget *widget);

    QPushButton *closeButton() const { return m_closeButton; }
    QVBoxLayout *contentLayout() const { return m_contentLayout; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QPushButton *m_closeButton = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QPointer<QWidget> m_topWidget;
    int m_topWidgetHeight = 0;
};
