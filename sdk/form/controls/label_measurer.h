// KitLabelMeasurer: the line breaking of long texts measures them in a kit label of fixed width
// that shows markup. Each measurement leaves the label showing the measured text. UI thread.
#pragma once

#include "sdk_markup.h"

namespace Tolv_DuiLib {
class CLabelUI;
}

class KitLabelMeasurer : public LabelMeasurer
{
public:
    explicit KitLabelMeasurer(Tolv_DuiLib::CLabelUI *label);

    // Sets WrapSdkTags of `text`, as BuildRichText in the label's font and colours, on the label
    // and returns the height it needs at its fixed width, in the skin's 100 % units, so that a
    // line is at most 20 at every DPI.
    int MeasureHeight(const std::u16string &text) override;

private:
    Tolv_DuiLib::CLabelUI *m_label;
};
