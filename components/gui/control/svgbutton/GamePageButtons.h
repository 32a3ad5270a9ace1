// The game pages' text link with a right arrow, whose text and arrow light up together, and the
// check box with a title text.
#pragma once

#include "KivBasePushButton.h"

#include <QCheckBox>

class KivHoverLabel;
class KivSvgWidget;

class KivGameItemButton : public KivBasePushButton
{
    Q_OBJECT
public:
    // As wide as the icon, the text and 4 px; as high as the icon.
    KivGameItemButton(const QString &text, int fontSize, int iconSize, QWidget *parent = nullptr,
                      const ViewParams &params = {});
    ~KivGameItemButton() override;

    // Sets the text and fits the size again; the label keeps the constructor's font size.
    void setTextAndFit(const QString &text, int fontSize, int iconSize);

    KivHoverLabel *textLabel() const { return m_textLabel; }
    KivSvgWidget *arrow() const { return m_arrow; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fit(int iconSize);

    KivHoverLabel *m_textLabel;
    KivSvgWidget *m_arrow;
};

class TitleCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TitleCheckBox(const QString &text, QWidget *parent = nullptr);
    ~TitleCheckBox() override;

private:
    int m_spacing = 8;
};
