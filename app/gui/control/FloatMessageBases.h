// The bases of the in-window message panels, on KivFloatWidget: a 70 % black layer over the
// content area with a 480 px card in its middle. FloatMessageBase: title row, body and a
// right-aligned row of stock buttons; FloatTextBase: a plain-text body that grows with its text
// and never scrolls; EmphasizedFloatBase: a column of large buttons. Presses on the layer never
// reach the page below.
#pragma once

#include "KivFloatWidget.h"

class QHBoxLayout;
class QPushButton;
class QTextEdit;

class FloatMessageBase : public KivFloatWidget
{
    Q_OBJECT

public:
    explicit FloatMessageBase(QWidget *parent);
    ~FloatMessageBase() override;

    // A stock button (style 0 outlined, 1 red; 32 px high) that accepts (confirm) or rejects
    // (cancel), appended to the row in call order.
    QPushButton *addConfirmButton(int style, const QString &text);
    QPushButton *addCancelButton(int style, const QString &text);

    QWidget *card() const { return m_card; }

protected:
    QHBoxLayout *titleLayout() const { return m_titleLayout; }
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }

private:
    QPushButton *addButton(int style, const QString &text);

    QWidget *m_card;
    QHBoxLayout *m_titleLayout;
    QVBoxLayout *m_bodyLayout;
    QHBoxLayout *m_buttonRow;
};

class FloatTextBase : public FloatMessageBase
{
    Q_OBJECT

public:
    explicit FloatTextBase(QWidget *parent);
    ~FloatTextBase() override;

    // Plain text; the body takes the height of the laid-out text.
    void setText(const QString &text);
    QTextEdit *textEdit() const { return m_text; }

protected:
    // The title label's sheet; %1 is the font size in pixels.
    const QString &titleStyleTemplate() const { return m_titleStyle; }

private:
    QString m_titleStyle;
    QTextEdit *m_text;
};

class EmphasizedFloatBase : public KivFloatWidget
{
    Q_OBJECT

public:
    explicit EmphasizedFloatBase(QWidget *parent);
    ~EmphasizedFloatBase() override;

    // A large stock button (40 px high) that accepts or rejects, stacked in call order.
    QPushButton *addAcceptButton(int style, const QString &text);
    QPushButton *addRejectButton(int style, const QString &text);

    QWidget *card() const { return m_card; }

protected:
    QHBoxLayout *titleLayout() const { return m_titleLayout; }
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }

private:
    QPushButton *addButton(int style, const QString &text);

    QWidget *m_card;
    QHBoxLayout *m_titleLayout;
    QVBoxLayout *m_bodyLayout;
    QVBoxLayout *m_buttonColumn;
};
