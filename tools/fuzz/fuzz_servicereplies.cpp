// The distribution service's replies to the downloader: the envelope and the downloadable's
// record as the service client reads them, with any status (the first byte picks 200 or another).
#include "DownloaderSupport.h"

#include "Api.h"

using namespace fetchrelay;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::downloaderRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    base::HttpResponse response;
    response.StatusCode = (data[0] & 1) ? 200 : 500;
    response.Body.assign(reinterpret_cast<const char *>(data) + 1, size - 1);
    api::ResponseData<api::GetDownloadableResp> downloadable;
    (void)downloadable.UnMarshalResponse(response);
    (void)downloadable.text();
    api::ResponseData<api::ReportErrorResp> report;
    (void)report.UnMarshalResponse(response);
    (void)report.text();
    return 0;
}
