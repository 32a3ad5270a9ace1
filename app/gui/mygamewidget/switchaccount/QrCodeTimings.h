// The QR-code sign-in's timer durations in one table, so that tests can shorten them.
#pragma once

struct QrCodeTimings
{
    // One second of the service's query interval lasts this many milliseconds.
    int msPerIntervalSecond = 1000;
    // The dialog closes this long after its success page shows.
    int successCloseMs = 1000;

    static QrCodeTimings &current();
};
