/* A scriptable peer on the message bus: it registers windows, prints every message it receives
 * as one line, answers sent messages as its command line says, and sends or posts messages.
 * Tests use it as a game, a patcher, a title client or a second instance.
 *
 *   zgbuspeer [--window=SPEC]... [--reply=N] [--hang-ms=N] [--early-reply=N] [--send-back=H]
 *             [--max-files=N] [ACTION]... [--serve | --serve-ms=N | --no-serve]
 *
 * SPEC: comma-separated kind=toplevel|child|message, class=C, title=T, visible=0|1,
 * rect=L:T:R:B, parent=H, exclusive. H is a decimal handle or @N, the peer's N-th window.
 * ACTION, done in order once the windows exist:
 *   --post=H,MSG,W,L             --send=H,MSG,W,L[,TIMEOUT_MS]
 *   --settext=H,W,TEXT           --settext16=H,W,TEXT (UTF-16 of the UTF-8 argument)
 *   --copydata=H,FROM,DWDATA,HEX --copydata-size=H,FROM,DWDATA,N (bytes 0,1,2,... mod 251)
 *   --posts=H,MSG,COUNT (wParam 0..COUNT-1)   --destroy=H   --find=KIND,CLASS,TITLE
 * --max-files=N lowers the peer's limit of open files to N.
 * Output lines: "ready H...", "create-failed error=E TEXT", "message ...", "send ...",
 * "post ...", "send-back ...", "destroy ...", "find ...", "quit". Exit code 5 when an exclusive
 * window's name is taken, 2 on other failures, else 0. SIGTERM ends serving normally.
 * Started with a patcher's command line ("--handle=..."), it plays a game's patcher instead
 * (patcher.c). */
#define _GNU_SOURCE
#include "buspeer.h"
#include "zgbus.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 16 };

/* Filled in command-line order; @N is index N - 1. An entry keeps its handle after the window is
   destroyed, so the numbering does not shift. */
static zg_hwnd windows[kMaxWindows];
static int windowCount;
static long long scriptedReply;
/* A separate flag, so that --reply=0 differs from giving no --reply at all. */
static int hasScriptedReply;
static long long earlyReply;
static int hasEarlyReply;
static long hangMs;
static zg_hwnd sendBackTo;
static const char *sendBackSpec;
/* Set while a send-back waits for its answer, so that a message handled in the meantime does not
   start another one inside it. */
static int inSendBack;
/* SIGTERM ends the peer normally at once: a flag checked by the serving loop could be set just
 * before the loop blocks in zgbus_get_message, which would then never return. Every output line
 * is already flushed. */
static void onTerm(int signal)
{
    (void)signal;
    /* _exit may be called from a signal handler; exit may not, as it flushes stdio, which the
       signal may have interrupted halfway. */
    _exit(0);
}

static zg_hwnd handleOf(const char *text)
{
    if (text[0] == '@') {
        const int index = atoi(text + 1);
        /* With windows {5, 9}, "@2" gives 9, while "@0" and "@3" give 0. A parent in a window's
           spec can only name windows created before it. */
        return index >= 1 && index <= windowCount ? windows[index - 1] : 0;
    }
    return strtoull(text, NULL, 0);
}

static void printHex(const char *label, const unsigned char *bytes, size_t size)
{
    printf(" %s=", label);
    for (size_t i = 0; i < size; ++i)
        printf("%02x", bytes[i]);
}

static void sleepMs(long ms)
{
    /* 1500 ms becomes 1 s and 500000000 ns. When a signal interrupts nanosleep, it stores the time
       left in pause, and the loop sleeps for just that. */
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0)
        ;
}

static zg_lresult windowProc(void *user, const zg_msg *msg)
{
    (void)user;
    /* For the two payload messages lParam is an address, of no use to a reader in another process,
       so 0 is printed and the payload follows as hex. The line is flushed before the handler gives
       any answer. */
    printf("message hwnd=%llu msg=0x%x wparam=%llu lparam=%lld sent=%d from=%llu pid=%d",
           (unsigned long long)msg->hwnd, msg->message, (unsigned long long)msg->wParam,
           msg->message == ZG_WM_SETTEXT || msg->message == ZG_WM_COPYDATA ? 0LL
                                                                           : (long long)msg->lParam,
           msg->sent, (unsigned long long)msg->senderWindow, (int)msg->senderPid);
    if (msg->message == ZG_WM_SETTEXT && msg->lParam) {
        const unsigned char *text = (const unsigned char *)(intptr_t)msg->lParam;
        printf(" textsize=%u", msg->textSize);
        printHex("text8", text, strlen((const char *)text));
        size_t units = 0;
        /* Counts 16-bit units up to a zero unit, within textSize. Bytes 68 00 69 00 00 00 give 2
           units and text16=68006900, while text8 stops at the first zero byte and shows 68. */
        while (2 * units + 1 < msg->textSize && (text[2 * units] || text[2 * units + 1]))
            ++units;
        printHex("text16", text, 2 * units);
    } else if (msg->message == ZG_WM_COPYDATA) {
        const zg_copydata *block = (const zg_copydata *)(intptr_t)msg->lParam;
        printf(" dwdata=%llu size=%u", (unsigned long long)block->dwData, block->cbData);
        printHex("copydata", block->lpData, block->cbData);
    }
    printf("\n");
    fflush(stdout);

    /* Scripted behaviour is for sent messages only, as a posted one has no sender waiting for a
       result. The destroy messages keep their default handling even when sent, so that options
       such as --reply do not replace it. */
    if (!msg->sent || msg->message == ZG_WM_DESTROY || msg->message == ZG_WM_NCDESTROY)
        return zgbus_def_window_proc(msg);
    /* Comes before the send-back and the sleep: with --early-reply=7 --hang-ms=500 the answer 7 is
       given first and the handler then stays busy for 500 ms. */
    if (hasEarlyReply) {
        zgbus_reply_message(earlyReply);
        printf("replied early result=%lld\n", earlyReply);
        fflush(stdout);
    }
    if (sendBackTo && !inSendBack) {
        inSendBack = 1;
        zg_lresult result = 0;
        const int ok = zgbus_send_text(sendBackTo, 0, "back", 2000, &result);
        printf("send-back ok=%d result=%lld error=%u\n", ok, (long long)result,
               zgbus_get_last_error());
        fflush(stdout);
        inSendBack = 0;
    }
    if (hangMs > 0) {
        sleepMs(hangMs);
        printf("handler done\n");
        fflush(stdout);
    }
    return hasScriptedReply ? scriptedReply : zgbus_def_window_proc(msg);
}

static int createWindow(char *spec)
{
    zg_window_spec window = {.kind = ZG_WINDOW_TOPLEVEL,
                             .className = "ZgBusPeer",
                             .title = "",
                             .visible = 1,
                             .proc = windowProc};
    /* strtok cuts the spec at commas, so a class or title cannot contain one. Only the first '='
       of an item splits it: "title=a=b" gives the title "a=b". Unknown items are ignored, and an
       unknown kind means a top-level window. */
    for (char *item = strtok(spec, ","); item; item = strtok(NULL, ",")) {
        char *value = strchr(item, '=');
        if (value)
            *value++ = '\0';
        if (!strcmp(item, "kind"))
            window.kind = !strcmp(value, "child")     ? ZG_WINDOW_CHILD
                          : !strcmp(value, "message") ? ZG_WINDOW_MESSAGE
                                                      : ZG_WINDOW_TOPLEVEL;
        else if (!strcmp(item, "class"))
            window.className = value;
        else if (!strcmp(item, "title"))
            window.title = value;
        else if (!strcmp(item, "visible"))
            window.visible = atoi(value);
        else if (!strcmp(item, "rect"))
            sscanf(value, "%d:%d:%d:%d", &window.rect.left, &window.rect.top, &window.rect.right,
                   &window.rect.bottom);
        else if (!strcmp(item, "parent"))
            window.parent = handleOf(value);
        else if (!strcmp(item, "exclusive"))
            window.exclusive = 1;
    }
    const zg_hwnd hwnd = zgbus_create_window(&window);
    if (!hwnd) {
        printf("create-failed error=%u %s\n", zgbus_get_last_error(), zgbus_failure_text());
        fflush(stdout);
        /* Becomes the exit code of the peer, by which a test tells a taken exclusive name (5) from
           other failures (2). */
        return zgbus_get_last_error() == ZG_ERROR_ACCESS_DENIED ? 5 : 2;
    }
    windows[windowCount++] = hwnd;
    return 0;
}

static size_t fromHex(const char *hex, unsigned char *out, size_t capacity)
{
    size_t size = 0;
    /* Takes whole pairs only: "01ff2" gives the bytes 01 and ff, and the odd last digit is
       dropped. */
    for (; hex[0] && hex[1] && size < capacity; hex += 2) {
        unsigned value;
        sscanf(hex, "%2x", &value);
        out[size++] = (unsigned char)value;
    }
    return size;
}

/* Splits "a,b,c" into at most `count` fields; the last takes the rest. */
static int fields(char *text, char **out, int count)
{
    int n = 0;
    /* "5,12,a,b" with count 3 gives "5", "12" and "a,b". With fewer commas the loop returns early
       with the number found and leaves the other entries of out untouched. */
    while (n < count - 1) {
        out[n++] = text;
        char *comma = strchr(text, ',');
        if (!comma)
            return n;
        *comma = '\0';
        text = comma + 1;
    }
    out[n++] = text;
    return n;
}

static void report(const char *what, int ok, zg_lresult result)
{
    printf("%s ok=%d result=%lld error=%u\n", what, ok, (long long)result, zgbus_get_last_error());
    fflush(stdout);
}

static void act(const char *name, char *value)
{
    /* Zeroed so that a field not given reads as null, which is how "send" knows that its timeout
       was left out. */
    char *f[5] = {0};
    zg_lresult result = 0;
    /* A known action with too few fields fails its condition, falls through the chain and ends as
       a bad action with exit code 2. */
    if (!strcmp(name, "post") && fields(value, f, 4) == 4) {
        report("post",
               zgbus_post_message(handleOf(f[0]), (uint32_t)strtoul(f[1], NULL, 0),
                                  strtoull(f[2], NULL, 0), strtoll(f[3], NULL, 0)),
               0);
    } else if (!strcmp(name, "send") && fields(value, f, 5) >= 4) {
        const uint32_t timeout = f[4] ? (uint32_t)strtoul(f[4], NULL, 0) : 2000;
        const int ok = zgbus_send_message_timeout(handleOf(f[0]), (uint32_t)strtoul(f[1], NULL, 0),
                                                  strtoull(f[2], NULL, 0), strtoll(f[3], NULL, 0),
                                                  timeout, &result);
        report("send", ok, result);
    } else if (!strcmp(name, "settext") && fields(value, f, 3) == 3) {
        /* The text is the last field, so it may contain commas. */
        const int ok
            = zgbus_send_text(handleOf(f[0]), strtoull(f[1], NULL, 0), f[2], 2000, &result);
        report("send", ok, result);
    } else if (!strcmp(name, "settext16") && fields(value, f, 3) == 3) {
        uint16_t wide[1024];
        peerUtf16(f[2], wide, sizeof wide / sizeof wide[0]);
        const int ok
            = zgbus_send_text_w(handleOf(f[0]), strtoull(f[1], NULL, 0), wide, 2000, &result);
        report("send", ok, result);
    } else if ((!strcmp(name, "copydata") || !strcmp(name, "copydata-size"))
               && fields(value, f, 4) == 4) {
        static unsigned char block[ZG_MAX_PAYLOAD];
        size_t size;
        if (!strcmp(name, "copydata")) {
            size = fromHex(f[3], block, sizeof block);
        } else {
            size = strtoul(f[3], NULL, 0);
            /* A period of 251 does not divide into powers of two, so data shifted by 256 bytes,
               for example, no longer matches the pattern. */
            for (size_t i = 0; i < size && i < sizeof block; ++i)
                block[i] = (unsigned char)(i % 251);
        }
        const int ok = zgbus_send_copydata(handleOf(f[0]), handleOf(f[1]), strtoull(f[2], NULL, 0),
                                           block, (uint32_t)size, 2000, &result);
        report("send", ok, result);
    } else if (!strcmp(name, "posts") && fields(value, f, 3) == 3) {
        const zg_hwnd to = handleOf(f[0]);
        const uint32_t message = (uint32_t)strtoul(f[1], NULL, 0);
        const long count = strtol(f[2], NULL, 0);
        /* Posting stops at the first failure, and one line reports the whole series. The counter
           in wParam lets the receiver's output show a lost or reordered message. */
        int ok = 1;
        for (long i = 0; i < count && ok; ++i)
            ok = zgbus_post_message(to, message, (zg_wparam)i, 0);
        report("posts", ok, 0);
    } else if (!strcmp(name, "destroy")) {
        report("destroy", zgbus_destroy_window(handleOf(value)), 0);
    } else if (!strcmp(name, "find") && fields(value, f, 3) == 3) {
        const int kind = !strcmp(f[0], "message") ? ZG_WINDOW_MESSAGE : ZG_WINDOW_TOPLEVEL;
        printf("find hwnd=%llu\n", (unsigned long long)zgbus_find_window(kind, f[1], f[2]));
        fflush(stdout);
    } else {
        fprintf(stderr, "zgbuspeer: bad action --%s\n", name);
        exit(2);
    }
}

size_t peerUtf16(const char *utf8, uint16_t *out, size_t capacity)
{
    size_t n = 0;
    /* Each round needs room for a surrogate pair and the final zero, even if it then writes one
       unit, so the last unit may stay unused. */
    for (const unsigned char *p = (const unsigned char *)utf8; *p && n + 2 < capacity;) {
        uint32_t cp = *p++;
        int more = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        cp &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        /* The test of *p ends a sequence cut short at the string's terminator instead of reading
           past it. */
        while (more-- > 0 && *p)
            cp = (cp << 6) | (*p++ & 0x3F);
        /* Code points above 0xFFFF need two units: 0x1F600 less 0x10000 is 0xF600, whose upper
           bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00. */
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[n++] = (uint16_t)(0xD800 | (cp >> 10));
            out[n++] = (uint16_t)(0xDC00 | (cp & 0x3FF));
        } else {
            out[n++] = (uint16_t)cp;
        }
    }
    out[n] = 0;
    return n;
}

int main(int argc, char **argv)
{
    /* Stdout into a pipe is fully buffered by default; line buffering lets a test see each line as
       it is printed. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (isPatcherCommandLine(argc, argv))
        return runPatcher(argc, argv);
    struct sigaction term = {.sa_handler = onTerm};
    sigaction(SIGTERM, &term, NULL);

    int serveMode = -1; /* -1: serve when there are windows; 0: no; 1: until quit */
    long serveMs = -1;
    /* The first pass applies the options and creates the windows, the second runs the actions. An
       action may therefore stand before the --window it names by @N, and actions keep their order
       among themselves. */
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i < argc; ++i) {
            if (strncmp(argv[i], "--", 2) != 0)
                continue;
            char *name = strdup(argv[i] + 2);
            char *value = strchr(name, '=');
            if (value)
                *value++ = '\0';
            if (pass == 0) {
                if (!strcmp(name, "window")) {
                    const int failed = createWindow(value);
                    if (failed)
                        return failed;
                } else if (!strcmp(name, "reply")) {
                    scriptedReply = strtoll(value, NULL, 0);
                    hasScriptedReply = 1;
                } else if (!strcmp(name, "early-reply")) {
                    earlyReply = strtoll(value, NULL, 0);
                    hasEarlyReply = 1;
                } else if (!strcmp(name, "hang-ms")) {
                    hangMs = strtol(value, NULL, 0);
                } else if (!strcmp(name, "send-back")) {
                    /* Points into argv, not into name, because name is freed at the end of this
                       round while the spec is needed after the pass. */
                    sendBackSpec = argv[i] + strlen("--send-back=");
                } else if (!strcmp(name, "serve")) {
                    serveMode = 1;
                } else if (!strcmp(name, "no-serve")) {
                    serveMode = 0;
                } else if (!strcmp(name, "serve-ms")) {
                    serveMs = strtol(value, NULL, 0);
                    serveMode = 1;
                } else if (!strcmp(name, "max-files")) {
                    /* Applied where it stands on the command line: windows listed before it are
                       created under the old limit, later ones under the new. */
                    const struct rlimit limit = {strtoul(value, NULL, 0), strtoul(value, NULL, 0)};
                    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
                        return 2;
                }
            } else if (strcmp(name, "window") && strcmp(name, "reply")
                       && strcmp(name, "early-reply") && strcmp(name, "hang-ms")
                       && strcmp(name, "send-back") && strcmp(name, "serve")
                       && strcmp(name, "no-serve") && strcmp(name, "serve-ms")
                       && strcmp(name, "max-files")) {
                /* An option handled in the first pass must also be in the list above; otherwise it
                   arrives here as an unknown action and ends the peer with code 2. */
                act(name, value ? value : "");
            }
            free(name);
        }
        if (pass == 0) {
            /* Resolved only now, when all windows exist, so that @N may name any of them. */
            if (sendBackSpec)
                sendBackTo = handleOf(sendBackSpec);
            printf("ready");
            for (int w = 0; w < windowCount; ++w)
                printf(" %llu", (unsigned long long)windows[w]);
            printf("\n");
            fflush(stdout);
        }
    }

    /* Without a serve option, a peer with no windows ends after its actions. --serve-ms sets the
       mode to 1 and so serves even then. */
    if (serveMode == 0 || (serveMode < 0 && windowCount == 0))
        return 0;
    struct timespec start;
    /* The monotonic clock is not moved by changes of the system time, which could otherwise
       stretch or cut the serving time. */
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int wait = -1;
        if (serveMs >= 0) {
            struct timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            /* The nanosecond part may be negative and still adds up: from 10.9 s to 12.1 s is 2000
               - 800 = 1200 ms. */
            const long elapsed
                = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            if (elapsed >= serveMs)
                break;
            /* Only the time left is waited for, so arriving messages do not prolong serving beyond
               serveMs. */
            wait = (int)(serveMs - elapsed);
        }
        zg_msg msg;
        const int got = zgbus_get_message(&msg, wait);
        if (got == 0) {
            printf("quit\n");
            fflush(stdout);
            break;
        }
        /* A negative result has no message to dispatch; the loop goes round again, and the elapsed
           time above decides whether to stop. */
        if (got > 0)
            zgbus_dispatch_message(&msg);
    }
    return 0;
}
