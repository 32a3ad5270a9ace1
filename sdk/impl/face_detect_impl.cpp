#include "face_detect_impl.h"

#include "qlog.h"

namespace {
constexpr char kFaceDetectSource[] = "impl\\face_detect_impl";
}

FaceDetectImpl &FaceDetectImpl::GetInstance()
{
    static FaceDetectImpl instance;
    return instance;
}

bool FaceDetectImpl::StartDetect(const Request &)
{
    qbase::LogPrintHooked(6, kFaceDetectSource, __LINE__, "face detect not enable");
    return false;
}
