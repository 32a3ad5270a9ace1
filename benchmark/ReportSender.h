// The report: the files to attach and the basic information (with the user's id), sent as one
// multipart request to the report server (the service/report/url setting).
#pragma once

#include "MultipartSender.h"

#include <string>
#include <vector>

namespace benchmark {

class ReportSender
{
public:
    void addFile(std::string path);
    // Sets the address, the game code and the text; unless the text holds "uid:" already, adds
    // "uid:" and the id that the registry value HKCU\Software\Orlimar\vrok\uuid holds ("empty"
    // when there is none, cut to 36 characters).
    void setBasicInfo(const std::string &basicInfo);
    bool send();

    const std::string &basicInfo() const { return m_basicInfo; }
    const SendStatus &status() const { return m_sender.status(); }

private:
    std::string m_url;
    std::string m_gameCode;
    std::string m_basicInfo;
    std::vector<std::string> m_files;
    MultipartSender m_sender;
};

// "application/" and the path's extension; "application/unknown" when it has none.
std::string contentType(const std::string &path);

} // namespace benchmark
