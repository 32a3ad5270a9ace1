// Controls that size themselves to their text: CIconTextLayoutUI (an icon and a label placed as
// one block at its gravity), CWrapContentTextLayoutUI (every child as wide as its text, the row
// placed at its gravity) and CTextExUI (a centred text standing in its vertical middle).
#pragma once

#include "container.h"
#include "controls.h"

// The "gravity" and "textmaxwidth" attributes of the two layouts.
struct TextGravity
{
    enum : int { Left = 0, Right = 1, Center = 2 };
    int gravity = Left;
    int maxTextWidth = -1; // skin units; none when not above 0

    // True when `name` is one of the two.
    bool SetAttribute(const QString &name, const QString &value);
    // The right edge of content `width` wide in [left, right).
    int ContentRight(int left, int right, int width) const;
};

class CIconTextLayoutUI : public Tolv_DuiLib::CHorizontalLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("IconTextLayoutUI"); }
    void SetAttribute(const QString &name, const QString &value) override;
    // With exactly two children (icon, label), places them as one block at the gravity.
    void SetPos(const QRect &rc) override;
    int GetGravity() const { return m_gravity.gravity; }

private:
    TextGravity m_gravity;
};

class CWrapContentTextLayoutUI : public Tolv_DuiLib::CHorizontalLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("WrapContentTextLayoutUI"); }
    void SetAttribute(const QString &name, const QString &value) override;
    void SetPos(const QRect &rc) override;
    int GetGravity() const { return m_gravity.gravity; }
    int GetStartOffset() const { return m_startOffset; }

private:
    TextGravity m_gravity;
    int m_startOffset = 0;
};

class CTextExUI : public Tolv_DuiLib::CTextUI
{
public:
    QString GetClass() const override { return QStringLiteral("TextExUI"); }
    // With a horizontally centred style, the top text padding centres the text vertically.
    void SetPos(const QRect &rc) override;
};
