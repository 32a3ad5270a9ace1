/* The bus peer as a game's patcher: started by the client's patcher engine with
 * "--handle=<client window> --mode=osr [mode flag] [package parameters]", it registers a window of
 * its own and follows the scenario file beside its program (<program>.scenario), one step a line:
 *
 *   report GAME TYPE [CONTENT]  sends {"header":"message_to_b27","type":TYPE,"game":GAME[,
 *                               "content":CONTENT]} as the client expects it: Base64 of the JSON
 *                               in a UTF-16 WM_SETTEXT with wParam 1; "$window" in CONTENT
 *                               becomes the patcher window's handle
 *   json TEXT                   sends the Base64 of TEXT the same way (any header, or no JSON)
 *   raw TEXT                    sends TEXT itself, not Base64
 *   wait TYPE                   serves messages until one whose "type" is TYPE arrived
 *   exit CODE                   exits with CODE
 *   hang [TYPE]                 stops serving and waits to be ended: at once, or inside the
 *                               handling of the first message whose "type" is TYPE, which then
 *                               gets no answer; it goes on serving until then
 *
 * After the last step it serves its window silently until it is ended. Everything it sees goes to
 * <program>.record, appended and flushed before a sent message is answered: "start pid=P",
 * "cwd F" (the working folder), one "arg A" per argument, "window H", "message wparam=W text=T"
 * per WM_SETTEXT (answered 1), "sent ok=0|1" per report and "hang". */
#define _GNU_SOURCE
#include "buspeer.h"
#include "zgbus.h"

#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kMaxText = 8192 };

static FILE *record;
static zg_hwnd clientWindow;
static zg_hwnd ownWindow;
static long awaitedType = -1;
static long hangType = -1;
static int awaitedSeen;
static volatile sig_atomic_t patcherStopRequested;

static void onPatcherTerm(int signal)
{
    (void)signal;
    patcherStopRequested = 1;
}

static void note(const char *format, const char *text)
{
    fprintf(record, format, text);
    fputc('\n', record);
    fflush(record);
}

/* The "type" of a JSON text, found as the text "type": followed by a number; -1 without one. */
static long typeOf(const char *text)
{
    const char *key = strstr(text, "\"type\":");
    return key ? strtol(key + 7, NULL, 10) : -1;
}

static void hang(void)
{
    note("%s", "hang");
    /* SIGTERM stays blocked between the check and the wait, so it cannot slip in unseen. */
    sigset_t term, others;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &others);
    while (!patcherStopRequested)
        sigsuspend(&others);
    exit(0);
}

static zg_lresult patcherProc(void *user, const zg_msg *msg)
{
    (void)user;
    if (msg->message != ZG_WM_SETTEXT)
        return zgbus_def_window_proc(msg);
    const char *text = msg->lParam ? (const char *)(intptr_t)msg->lParam : "";
    fprintf(record, "message wparam=%llu text=%s\n", (unsigned long long)msg->wParam, text);
    fflush(record);
    if (awaitedType >= 0 && typeOf(text) == awaitedType)
        awaitedSeen = 1;
    if (hangType >= 0 && typeOf(text) == hangType)
        hang();
    return 1;
}

static void toBase64(const char *in, char *out, size_t capacity)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t size = strlen(in);
    size_t n = 0;
    for (size_t i = 0; i < size && n + 5 < capacity; i += 3) {
        const unsigned b0 = (unsigned char)in[i];
        const unsigned b1 = i + 1 < size ? (unsigned char)in[i + 1] : 0;
        const unsigned b2 = i + 2 < size ? (unsigned char)in[i + 2] : 0;
        out[n++] = digits[b0 >> 2];
        out[n++] = digits[((b0 & 3) << 4) | (b1 >> 4)];
        out[n++] = i + 1 < size ? digits[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        out[n++] = i + 2 < size ? digits[b2 & 63] : '=';
    }
    out[n] = '\0';
}

static void sendText(const char *text)
{
    static uint16_t wide[kMaxText];
    peerUtf16(text, wide, kMaxText);
    zg_lresult result = 0;
    const int ok = zgbus_send_text_w(clientWindow, 1, wide, 2000, &result);
    fprintf(record, "sent ok=%d\n", ok);
    fflush(record);
}

static void sendBase64(const char *json)
{
    static char encoded[kMaxText];
    toBase64(json, encoded, sizeof encoded);
    sendText(encoded);
}

/* `content` with every "$window" replaced by the patcher window's handle. */
static void withWindow(const char *content, char *out, size_t capacity)
{
    char handle[32];
    snprintf(handle, sizeof handle, "%llu", (unsigned long long)ownWindow);
    size_t n = 0;
    while (*content && n + sizeof handle < capacity) {
        if (!strncmp(content, "$window", 7)) {
            n += (size_t)snprintf(out + n, capacity - n, "%s", handle);
            content += 7;
        } else {
            out[n++] = *content++;
        }
    }
    out[n] = '\0';
}

static void sendReport(char *arguments)
{
    char *rest = NULL;
    const long game = strtol(arguments, &rest, 10);
    const long type = strtol(rest, &rest, 10);
    while (*rest == ' ')
        ++rest;
    static char content[kMaxText];
    static char json[kMaxText + 128];
    withWindow(rest, content, sizeof content);
    if (*content)
        snprintf(json, sizeof json,
                 "{\"header\":\"message_to_b27\",\"type\":%ld,\"game\":%ld,\"content\":%s}", type,
                 game, content);
    else
        snprintf(json, sizeof json, "{\"header\":\"message_to_b27\",\"type\":%ld,\"game\":%ld}",
                 type, game);
    sendBase64(json);
}

/* Serves the window until `done` is set, a quit arrives or the peer is asked to end. Sent
 * messages are handled inside zgbus_get_message, which then goes on waiting: it is asked again
 * every 50 ms so that a flag set by one of them is seen. */
static void serveUntil(const int *done)
{
    while (!patcherStopRequested && !(done && *done)) {
        zg_msg msg;
        const int got = zgbus_get_message(&msg, 50);
        if (got == 0)
            exit(0);
        if (got > 0)
            zgbus_dispatch_message(&msg);
    }
}

static void runStep(char *line)
{
    char *arguments = strchr(line, ' ');
    if (arguments)
        *arguments++ = '\0';
    else
        arguments = line + strlen(line);
    if (!strcmp(line, "report")) {
        sendReport(arguments);
    } else if (!strcmp(line, "json")) {
        sendBase64(arguments);
    } else if (!strcmp(line, "raw")) {
        sendText(arguments);
    } else if (!strcmp(line, "wait")) {
        awaitedType = strtol(arguments, NULL, 10);
        awaitedSeen = 0;
        serveUntil(&awaitedSeen);
        awaitedType = -1;
    } else if (!strcmp(line, "exit")) {
        exit(atoi(arguments));
    } else if (!strcmp(line, "hang")) {
        if (!*arguments)
            hang();
        hangType = strtol(arguments, NULL, 10);
    }
}

int isPatcherCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!strncmp(argv[i], "--handle=", 9))
            return 1;
    }
    return 0;
}

int runPatcher(int argc, char **argv)
{
    struct sigaction term = {.sa_handler = onPatcherTerm};
    sigaction(SIGTERM, &term, NULL);

    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return 2;
    program[length] = '\0';
    char path[PATH_MAX + 16];
    snprintf(path, sizeof path, "%s.record", program);
    record = fopen(path, "a");
    if (!record)
        return 2;
    fprintf(record, "start pid=%d\n", (int)getpid());
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder))
        note("cwd %s", folder);
    for (int i = 1; i < argc; ++i) {
        note("arg %s", argv[i]);
        if (!strncmp(argv[i], "--handle=", 9))
            clientWindow = strtoull(argv[i] + 9, NULL, 10);
    }

    const zg_window_spec spec
        = {.kind = ZG_WINDOW_TOPLEVEL, .className = "ZgPatcher", .visible = 1, .proc = patcherProc};
    ownWindow = zgbus_create_window(&spec);
    if (!ownWindow)
        return 2;
    fprintf(record, "window %llu\n", (unsigned long long)ownWindow);
    fflush(record);

    snprintf(path, sizeof path, "%s.scenario", program);
    FILE *scenario = fopen(path, "r");
    if (scenario) {
        static char line[kMaxText];
        while (!patcherStopRequested && fgets(line, sizeof line, scenario)) {
            line[strcspn(line, "\r\n")] = '\0';
            if (line[0] && line[0] != '#')
                runStep(line);
        }
        fclose(scenario);
    }
    serveUntil(NULL);
    return 0;
}
