// The download-acceleration library's interface as the downloader imports it: a version text, the
// registration of the two callbacks and one entry that takes JSON command texts.
#pragma once

#define HELVO_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// A progress record (JSON), on any thread of the library.
typedef void (*HelvoProgressCallback)(const char *jsonData);
// A finish record (JSON) and, for a finished task, its content (readable during the call).
typedef void (*HelvoFinishCallback)(const char *jsonData, const void *fileBytes);

HELVO_API const char *helvoVersion(void);
HELVO_API void setHelvoDownloadCallback(HelvoProgressCallback progress, HelvoFinishCallback finish);
// Takes one JSON command; the library copies what it keeps before returning.
HELVO_API void helvoExtendFunc(const char *command);

#ifdef __cplusplus
}
#endif
