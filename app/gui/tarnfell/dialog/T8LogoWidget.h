// The T8 edition's logo: 250 x 200, the PTR and Oct editions' own, the title's for the others.
#pragma once

#include <QWidget>

class QLabel;

class T8LogoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit T8LogoWidget(int edition, QWidget *parent = nullptr);

    // The art of the edition's logo.
    static QString logoPath(int edition);

    QLabel *logo() const { return m_logo; }

private:
    QLabel *m_logo;
};
