#include "worker/ExtractCallback.h"

#include "ArchiveReader.h"
#include "LauncherTools.h"
#include "SystemErrorText.h"
#include "worker/ExtractHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

QString extractResultText(int32_t code)
{
    switch (code) {
    case ExtractResult::kOk:
        return QStringLiteral("The operation completed successfully.");
    case ExtractResult::kAborted:
        return QStringLiteral("Operation aborted");
    case ExtractResult::kDiskFull:
        return QString::fromStdString(platform::systemErrorText(ENOSPC));
    case BitException::kAccessDenied:
        return QString::fromStdString(platform::systemErrorText(EACCES));
    case BitException::kFileNotFound:
        return QString::fromStdString(platform::systemErrorText(ENOENT));
    default:
        return QStringLiteral("Unspecified error");
    }
}

CExtractCallbackImp::CExtractCallbackImp(ExtractHandler *handler)
    : m_handler(handler)
{}

void CExtractCallbackImp::Init(ArchiveReader &reader, const QString &outputFolder)
{
    m_outputFolder = outputFolder;
    m_message.clear();
    m_corrupt = false;
    m_totalKnown = false;
    reader.setAbortFlag(&m_handler->abortFlag);
    reader.setTotalCallback([this](uint64_t total) { SetTotal(total); });
    reader.setProgressCallback([this](uint64_t completed) { SetCompleted(completed); });
    reader.setFileCallback([this](const QString &path) { GetStream(path); });
}

void CExtractCallbackImp::SetTotal(quint64 total)
{
    m_totalKnown = true;
    if (!m_handler->abortFlag)
        m_handler->onTotalSize(total);
}

void CExtractCallbackImp::SetCompleted(quint64 completed)
{
    if (!m_handler->abortFlag)
        m_handler->onProgress(completed);
}

void CExtractCallbackImp::GetStream(const QString &outputPath)
{
    if (!m_handler->abortFlag)
        m_handler->onFile(outputPath);
}

int32_t extractArchiveWithCallback(const QString &archivePath, const QString &outputFolder,
                                   bool &corrupt, QString &message,
                                   std::unique_ptr<CExtractCallbackImp> callback)
{
    corrupt = false;
    QFile file(archivePath);
    if (!QFileInfo(archivePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("Can not find archive file");
        return ExtractResult::kFailed;
    }
    qint64 position = 0;
    if (!LauncherTools::instance()->findSignature(file, position)) {
        message = QStringLiteral("Can not open the file as archive");
        return ExtractResult::kFailed;
    }
    file.close();
    QString folder = outputFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // An empty folder setting must not turn into the root folder.
    if (outputFolder.isEmpty() || !QDir().mkpath(folder)) {
        message.clear();
        return ExtractResult::kFailed;
    }

    ArchiveReader reader(archivePath, ArchiveReader::Format::SevenZip);
    reader.setStartOffset(position);
    callback->Init(reader, folder);
    int32_t result = ExtractResult::kOk;
    QString frameMessage;
    try {
        reader.extractTo(folder);
    } catch (const BitException &error) {
        result = error.code();
        if (!callback->totalKnown() && result != ExtractResult::kAborted) {
            frameMessage = QStringLiteral("Can not open the file as archive");
        } else if (error.outputStep() == BitException::OutputStep::RemoveExisting) {
            callback->setMessage(QStringLiteral("Can not delete output file"));
        } else if (error.outputStep() == BitException::OutputStep::Create) {
            callback->setMessage(QStringLiteral("Can not open output file"));
        } else {
            if (result == ExtractResult::kFailed)
                callback->setCorrupt();
            callback->setMessage(QString::fromStdString(error.what()));
        }
    }
    message = frameMessage.isEmpty() ? callback->message() : frameMessage;
    corrupt = callback->corrupt();
    return result;
}
