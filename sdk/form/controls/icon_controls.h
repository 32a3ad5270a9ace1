// Image controls: CAvatarIconUI draws its images inside the ellipse of their destination, and
// CScannerIconUI, the scanner icon of the QR-code sign-in page, drops the hand cursor when it
// has no link.
#pragma once

#include "controls.h"

#include <string>

class CAvatarIconUI : public Tolv_DuiLib::CControlUI
{
public:
    QString GetClass() const override { return QStringLiteral("AvatarIconUI"); }
    void DoPaint(QPainter &painter, const QRect &paint) override;

protected:
    bool DrawImage(QPainter &painter, const QString &descriptor) override;

private:
    QRect m_paintRect;
};

class CScannerIconUI : public Tolv_DuiLib::CButtonUI
{
public:
    QString GetClass() const override { return QStringLiteral("ScannerIconUI"); }

    // Sets the no-link flag to !hasLink; returns the flag as it was.
    bool SetHasLink(bool hasLink);
    bool HasNoLink() const { return m_noLink; }
    void DoEvent(Tolv_DuiLib::TEventUI &event) override;

    // Filled and read by the owning page.
    std::string name;
    std::string url;
    std::string templateType;

private:
    bool m_noLink = false;
};
