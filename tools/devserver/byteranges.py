"""Byte ranges of a served file (RFC 9110): which part of the bytes a GET answers with."""

import re

RANGE = re.compile(r"^bytes=(\d+)-(\d*)$")


class Span:
    """The status (200, 206 or 416), the bytes [start, end) to send and the headers that go with
    them (Content-Range; Accept-Ranges on a whole answer)."""

    def __init__(self, status, start, end, headers):
        self.status = status
        self.start = start
        self.end = end
        self.headers = headers


def span(range_header, size):
    """The answer to a request with the Range header `range_header` (None when absent) for `size`
    bytes: one "bytes=first-[last]" range gives 206 (last clipped to the end), or 416 when it
    starts at or beyond the end or ends before it starts; no header, or one of another form,
    gives the whole."""
    wanted = RANGE.match((range_header or "").replace(" ", ""))
    if not wanted:
        return Span(200, 0, size, [("Accept-Ranges", "bytes")])
    first = int(wanted.group(1))
    last = int(wanted.group(2)) if wanted.group(2) else size - 1
    if first >= size or last < first:
        return Span(416, 0, 0, [("Content-Range", "bytes */{}".format(size))])
    last = min(last, size - 1)
    return Span(206, first, last + 1,
                [("Content-Range", "bytes {}-{}/{}".format(first, last, size))])
