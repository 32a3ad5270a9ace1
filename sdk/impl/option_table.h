// The keys of the game's SetOption: the kind of value each points to, its default, the check a
// value must pass, what the core does with an accepted value and the lines it logs. The core
// (CTolvImp::SetOption) finds the row, reads the value through it, checks it, logs and applies it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HostConfig;

enum class OptionKind {
    Bool,    // points to one byte; non-zero is true
    Int,     // points to a 32-bit signed integer
    Text,    // the pointer itself is the NUL-terminated UTF-8 text
    Decimal, // the pointer itself is the NUL-terminated text of a decimal integer
    Window,  // points to a 64-bit window handle
    Any,     // not read
};

// What the core does with an accepted value.
enum class OptionEffect {
    Store, // kept in the option store for the flows that read it
    Environment,
    RealnameGuideEnvironment,
    HostAddress, // the row's HostConfig setter takes the text
    DataPath,
    ParentWindow,
    SaveAccountInstead, // the deprecated remember-password key: sets the save-account key
    OldTokenCheck,      // diagnostic box "old"
    NewTokenCheck,      // diagnostic box "new"
};

enum class OptionCheck {
    None,
    Range,            // min to max
    AbovePositive,    // above 0
    ExistingFolder,   // names an existing folder
    KnownAuthChannel, // one of AuthChannelKind's names
};

// One line written after a value was given.
enum class OptionLine {
    None,
    KeyValue,      // "--- setOption params : key[<key>] value[<value>]"
    Named,         // "--- setOption <key without "tolv_option_">: value[<value>]"
    NamedWithKind, // the same with "-[<stored number>]" appended
    Internal,      // "--- internal interface called: setOption params: <key>"
    Fixed,         // the row's own text
    ClientVersion, // "--- current client version : [<version>]"
};

struct OptionRow
{
    const char *key;
    OptionKind kind;
    OptionEffect effect;
    int defaultNumber;
    OptionCheck check;
    int min;
    int max;
    OptionLine lines[3];     // written in this order
    const char *text;        // the Fixed line
    const char *refusedLine; // a refused value logs "<this> with invalid value [<number>]"
    bool logsRefused;        // the lines are written for a refused value too
    bool boolAsDigit;        // a bool is written as 1 or 0 instead of "true" or "false"
    bool afterInitOnly;      // the lines need a stored callback object
    bool resetAtRelease;     // the release of the core resets it
    void (HostConfig::*hostAddress)(const std::string &); // HostAddress
};

// The value a row read: the number and text that the store keeps, and a window handle.
struct OptionValue
{
    int number = 0;   // the bool as 0/1, the int, an auth channel's kind
    std::string text; // "true"/"false", the decimal int, the text
    std::uint64_t window = 0;
};

// The row of `key` (whole, case-sensitive); null for a key that is not an option.
const OptionRow *FindOptionRow(const std::string &key);
// Keys that are no longer supported ("[<key>] deprecated", nothing changes).
bool IsUnsupportedOptionKey(const std::string &key);
// Reads the value that `value` (not null) points to as the row's kind says. A Decimal text that is
// not a whole decimal integer of 32 bits throws std::invalid_argument.
OptionValue ReadOptionValue(const OptionRow &row, const void *value);
// Whether the row's check takes the value.
bool AcceptsOptionValue(const OptionRow &row, const OptionValue &value);
// What a row's lines show beside the value: the number the store holds once the value was
// applied (NamedWithKind), the client version (ClientVersion).
struct OptionLineContext
{
    int storedNumber = 0;
    std::string clientVersion;
};
std::vector<std::string> OptionLines(const OptionRow &row, const OptionValue &value,
                                     const OptionLineContext &context);
// The level 6 line of a refused value; empty when the row has none.
std::string RefusedOptionLine(const OptionRow &row, const OptionValue &value);
// The login kind of an auth-channel name: "mobile" 7, "native" 1, "qrcode" 17, "wechat" 9,
// "qq" 10, "weibo" 3, "corvanet" 18; 0 for another name.
int AuthChannelKind(const std::string &name);
// Every row, in table order.
const std::vector<OptionRow> &OptionRows();
