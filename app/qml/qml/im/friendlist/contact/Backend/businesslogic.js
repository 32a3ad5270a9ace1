.pragma library

// The contact list's rules over its list model, whose rows are found by `uid`. Rows only ever
// move: reordering never rebuilds a row, so its picture stays loaded.

var kPinned = "top"
var kUnpinned = "X"

function indexOf(model, uid) {
    for (var i = 0; i < model.count; ++i) {
        if (model.get(i).uid === uid)
            return i
    }
    return -1
}

function rowOf(record) {
    return {
        uid: String(record.uid),
        name: record.name !== undefined ? String(record.name) : "",
        remark_name: record.remark_name !== undefined ? String(record.remark_name) : "",
        avatar: record.avatar !== undefined ? String(record.avatar) : "",
        online: !!record.online,
        gaming: !!record.gaming,
        pin_top: record.pin_top === kPinned ? kPinned : kUnpinned
    }
}

// Appends the records whose user is not listed yet, in their order; returns their user ids.
function addFriends(model, records) {
    var added = []
    for (var i = 0; i < records.length; ++i) {
        var uid = String(records[i].uid)
        if (indexOf(model, uid) >= 0 || added.indexOf(uid) >= 0)
            continue
        model.append(rowOf(records[i]))
        added.push(uid)
    }
    return added
}

// Pins the listed users and moves them to the top, in the list's order.
function applyPinned(model, uids) {
    var i
    for (i = uids.length - 1; i >= 0; --i) {
        var index = indexOf(model, String(uids[i]))
        if (index >= 0)
            model.setProperty(index, "pin_top", kPinned)
    }
    for (i = uids.length - 1; i >= 0; --i) {
        var from = indexOf(model, String(uids[i]))
        if (from > 0)
            model.move(from, 0, 1)
    }
}

function pinnedCount(model) {
    var s = 0
    while (s < model.count && model.get(s).pin_top === kPinned)
        ++s
    return s
}

// Moves the rows of [begin, end) that pass `test` before the others, keeping both orders.
function stablePartition(model, begin, end, test) {
    var next = begin
    for (var i = begin; i < end; ++i) {
        if (!test(model.get(i)))
            continue
        if (i !== next)
            model.move(i, next, 1)
        ++next
    }
    return next
}

// Per section: online rows first, and among them the playing ones first.
function sortByState(model) {
    var s = pinnedCount(model)
    var sections = [[0, s], [s, model.count]]
    for (var k = 0; k < sections.length; ++k) {
        var begin = sections[k][0]
        var onlineEnd = stablePartition(model, begin, sections[k][1],
                                        function (row) { return row.online })
        stablePartition(model, begin, onlineEnd, function (row) { return row.gaming })
    }
}

// Sets the state of the listed users and sorts; records of unknown users are ignored.
function updateStates(model, records) {
    for (var i = 0; i < records.length; ++i) {
        var index = indexOf(model, String(records[i].uid))
        if (index < 0)
            continue
        model.setProperty(index, "online", !!records[i].online)
        model.setProperty(index, "gaming", !!records[i].gaming)
    }
    sortByState(model)
}

function remove(model, uid) {
    var index = indexOf(model, uid)
    if (index >= 0)
        model.remove(index)
}

// Toggles a row's pinned state and moves it: to the top when pinned, before the first unpinned
// row below it when unpinned (last when there is none); then sorts.
function flipPinned(model, uid) {
    var index = indexOf(model, uid)
    if (index < 0)
        return
    var pinned = model.get(index).pin_top !== kPinned
    model.setProperty(index, "pin_top", pinned ? kPinned : kUnpinned)
    if (pinned) {
        model.move(index, 0, 1)
    } else {
        var target = model.count - 1
        for (var i = index + 1; i < model.count; ++i) {
            if (model.get(i).pin_top !== kPinned) {
                target = i - 1
                break
            }
        }
        if (target !== index)
            model.move(index, target, 1)
    }
    sortByState(model)
}

function updateAvatar(model, record) {
    var index = indexOf(model, String(record.uid))
    if (index >= 0 && record.avatar !== undefined)
        model.setProperty(index, "avatar", String(record.avatar))
}

function isPinned(model, uid) {
    var index = indexOf(model, uid)
    return index >= 0 && model.get(index).pin_top === kPinned
}
