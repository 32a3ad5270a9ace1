#include "label_measurer.h"

#include "control_utils.h"
#include "controls.h"
#include "rich_text.h"

KitLabelMeasurer::KitLabelMeasurer(Tolv_DuiLib::CLabelUI *label)
    : m_label(label)
{}

int KitLabelMeasurer::MeasureHeight(const std::u16string &text)
{
    m_label->SetText(BuildRichText(QString::fromStdU16String(WrapSdkTags(text)), m_label->GetFont(),
                                   m_label->GetTextColor(), m_label->GetLinkColor()));
    return ToSkinUnits(m_label->GetManager(),
                       m_label->MeasureTextHeight(m_label->GetFixedWidth()));
}
