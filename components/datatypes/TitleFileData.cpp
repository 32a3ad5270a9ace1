#include "TitleFileData.h"

#include "FieldList.h"

ZG_RECORD(GPUConfigData)
{
    v("black_gpus", r.black_gpus);
}

ZG_RECORD(GreyControlData)
{
    v("ver", r.ver);
    v("patch_url", r.patch_url);
    v("info_url", r.info_url);
    v("hardware_table_host", r.hardware_table_host);
    v("hardware_table_prefix", r.hardware_table_prefix);
    v("jfcs_device_info", r.jfcs_device_info);
    v("grey", r.grey);
    v("use_grey", r.use_grey);
}

ZG_RECORD(PatchInfoData)
{
    v("patchmd5", r.patchmd5);
}
