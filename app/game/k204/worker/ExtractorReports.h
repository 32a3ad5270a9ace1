// The install-while-downloading worker's side of the extractor that it starts: the edition's
// windows accept that extractor's reports from its process only and hand them over here, and
// the registry is how the worker names that process (0: none) to whoever receives the reports.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class ExtractorReports
{
public:
    virtual ~ExtractorReports() = default;
    virtual void onExtractorProgress(quint32 pid, int value) = 0;
    virtual void onExtractorStatus(quint32 pid, int status, int value) = 0;
};

// Called with the running extractor's pid and its reports' receiver, and with 0 when it ended.
// Any thread.
using ExtractorRegistry = std::function<void(quint32 pid, std::weak_ptr<ExtractorReports> reports)>;
