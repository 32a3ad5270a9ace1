// A game crashed, probably for an outdated graphics driver: shows the card of the vendor the
// crash type names. The upgrade button accepts, "Contact Customer Service" rejects; the close
// button only hides the panel.
#pragma once

#include "FloatMessageBases.h"

class QLabel;

class KivDialogGameCrashed : public FloatMessageBase
{
    Q_OBJECT
public:
    // 1 Intel, 2 AMD, any other value NVIDIA.
    KivDialogGameCrashed(int crashType, QWidget *parent);
    ~KivDialogGameCrashed() override;

    int crashType() const { return m_crashType; }
    QLabel *vendorImage() const { return m_vendorImage; }

private:
    int m_crashType;
    QLabel *m_vendorImage;
};
