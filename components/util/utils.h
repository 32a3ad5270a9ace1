// The client's version texts, version comparison and the HTTP success test.
#pragma once

#include <QByteArray>

namespace Util {

// "1.18.40.14".
QByteArray clientVersion();
// "w" followed by clientVersion(): the form sent in headers, events and update checks.
QByteArray clientVersionTag();

// Results of the two comparisons.
enum VersionOrder { kFirstNewer = 0, kEqual = 1, kFirstOlderOrMalformed = 2 };

// Compares two four-part dotted versions ("w" prefixes ignored, non-numeric parts read as 0):
// 0 when `first` is newer, 1 when equal, 2 when `first` is older or either is not four parts.
int compareVersion(const QByteArray &first, const QByteArray &second);
// As compareVersion, but only the fourth part counts.
int compareClientVersion(const QByteArray &first, const QByteArray &second);

// True for 200 to 300 inclusive.
bool isHttpSuccess(int status);

} // namespace Util
