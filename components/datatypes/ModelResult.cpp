#include "ModelResult.h"

#include "ResponseBase.h"

ModelResult makeModelResult(const ResponseBase &response)
{
    ModelResult result;
    result.ok = response.ok;
    result.code = response.code;
    result.msg = response.msg;
    return result;
}
