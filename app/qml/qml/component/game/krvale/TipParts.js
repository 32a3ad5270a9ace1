.pragma library

// A progress tip "info|time" as its two lines; a third part is not shown.
function split(tip) {
    const parts = (tip || "").split("|")
    return { info: parts[0], time: parts.length > 1 ? parts[1] : "" }
}
