// The install workers' extraction frame over the client's archive layer: it finds the 7z archive
// in a package (a self-extractor's program may stand in front of it), unpacks it confined to the
// output folder, and hands the archive's total, the progress and each file to an ExtractHandler,
// whose abort flag ends it.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class ArchiveReader;
class ExtractHandler;

namespace ExtractResult {
constexpr int32_t kOk = 0;
constexpr int32_t kAborted = static_cast<int32_t>(0x80004004);
constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);
constexpr int32_t kDiskFull = static_cast<int32_t>(0x80070070);
} // namespace ExtractResult

// The system's text of an extraction result, as FormatMessage gives it for the code.
QString extractResultText(int32_t code);

// Forwards one extraction's reports to the handler (not owned) and keeps its message text and
// corrupt flag.
class CExtractCallbackImp
{
public:
    explicit CExtractCallbackImp(ExtractHandler *handler);

    // Binds the callback to the reader of one archive into `outputFolder`; clears the message
    // and the corrupt flag.
    void Init(ArchiveReader &reader, const QString &outputFolder);
    void SetTotal(quint64 total);
    void SetCompleted(quint64 completed);
    void GetStream(const QString &outputPath);

    bool totalKnown() const { return m_totalKnown; }
    const QString &message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    bool corrupt() const { return m_corrupt; }
    void setCorrupt() { m_corrupt = true; }

private:
    ExtractHandler *m_handler;
    QString m_outputFolder;
    QString m_message;
    bool m_corrupt = false;
    bool m_totalKnown = false;
};

// Unpacks the package at `archivePath` into `outputFolder` (created with all missing levels)
// through `callback`, which lives until the call returns. Returns 0, or the archive layer's code:
// 0x80004004 after an abort, 0x80070070 when the disk is full, 0x80004005 for a missing, unsafe
// or broken archive. `message` gets the reason ("Can not find archive file", "Can not open the
// file as archive", "Can not delete output file" when what stands at a file's place cannot go,
// "Can not open output file" when the file cannot be created, or the layer's text), `corrupt`
// whether the archive's data was bad.
int32_t extractArchiveWithCallback(const QString &archivePath, const QString &outputFolder,
                                   bool &corrupt, QString &message,
                                   std::unique_ptr<CExtractCallbackImp> callback);
