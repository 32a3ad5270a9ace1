// The forms of a mobile number in the bind window. The service speaks the wire form: the
// country code without "+", a dash, the national number ("86-138****8888"). The window shows
// mainland numbers without their code and others as "+code number".
#pragma once

#include <QString>

#include <string>

namespace BindNumbers {

// "86-138****8888" -> "138****8888", "852-5555****" -> "+852 5555****".
QString DisplayForm(const std::string &wire);
// The display form up to its first blank ("+852"); empty for a mainland or dashless number.
QString CountryPart(const std::string &wire);
// "+86" and "13800001111" -> "86-13800001111" (one leading "+" dropped).
std::string WireNumber(const QString &countryCode, const QString &national);
// Everything after the first dash; the whole text when there is none.
std::string NationalPart(const std::string &wire);

} // namespace BindNumbers
