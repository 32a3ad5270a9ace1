// Splits a command text of the platform's link scheme ("zorvagames://mygame/?gameId=1#--ptr")
// into its parts, and a query into key/value pairs. Nothing is decoded or case-folded; only the
// blank counts as space. Parsing never fails: fields the text does not reach stay empty.
#pragma once

#include <map>
#include <string>

class UrlParser
{
public:
    explicit UrlParser(std::string text);
    virtual ~UrlParser() = default;

    // Pairs of a query ("a=1&b=2"); a later key replaces an earlier one. With
    // `requireKeyAndValue` a pair needs both, otherwise one of them. A pair "a=b=c" gives b, c;
    // a pair without "=" has an empty key. Returns the pairs stored, or -1 for a text of blanks.
    static int parseQuery(std::map<std::string, std::string> &params, const std::string &text,
                          bool requireKeyAndValue);

    std::string url;
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
    std::string query;
    std::string fragment;
    // The fragment, or the whole text when it begins (after blanks) with "-".
    std::string gameParams;

private:
    void parse();
};
