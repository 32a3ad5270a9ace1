.pragma library

// The service marks the matched part of a result with "<highlight>" and "</highlight>".

// A name as styled text: the name arrives HTML-escaped, so its markers arrive escaped too; only
// the first pair becomes a coloured span, and nothing else of the name can become markup.
function styledName(escapedName) {
    var open = "&lt;highlight&gt;"
    var close = "&lt;/highlight&gt;"
    var start = escapedName.indexOf(open)
    var end = escapedName.indexOf(close)
    if (start < 0 || end < start)
        return escapedName
    return escapedName.substring(0, start) + "<font color=\"#F55027\">"
        + escapedName.substring(start + open.length, end) + "</font>"
        + escapedName.substring(end + close.length)
}

// An e-mail (plain text) without its first pair of markers.
function plainEmail(email) {
    return email.replace("<highlight>", "").replace("</highlight>", "")
}
