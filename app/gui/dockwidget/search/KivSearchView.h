// The title bar's game search: a 160 x 32 button that turns into the search field when clicked,
// and back when the field loses the focus.
#pragma once

#include <QWidget>

class KivSearch;
class QPushButton;
class QStackedWidget;

class KivSearchView : public QWidget
{
    Q_OBJECT

public:
    explicit KivSearchView(QWidget *parent = nullptr);

    KivSearch *field() const { return m_field; }
    // Hides the view while the games strip rolls up, shows it again while it rolls down; the
    // result panel closes both ways.
    void toHide(bool hide);

public slots:
    void onRollup(bool isRollup);

private:
    void setupNormalStateWidget();
    void setupPressedStateWidget();

    QPushButton *m_normalButton = nullptr;
    KivSearch *m_field = nullptr;
    QStackedWidget *m_stack = nullptr;
};
