/* The platform's message bus: windows and window messages between the processes of one user.
 *
 * Stands in for Windows' windows, message-only windows, FindWindow, EnumWindows, PostMessage,
 * SendMessageTimeout, ReplyMessage, GetMessage/DispatchMessage, WM_SETTEXT and WM_COPYDATA. A
 * window is a Unix-domain socket with a record beside it in the runtime folder; its handle is a
 * random number in 1..2^31-1 (never 0, intact in any int). Message numbers and the last-error
 * codes are the Windows ones: 0 done, 5 access denied, 10 unusable runtime folder, 87 bad
 * parameter, 1159 a pointer message that can only be sent, 1400 no such window, 1460 time-out,
 * 1816 the window's message queue is full.
 *
 * Every operation reports failure through its result and the calling thread's last error; a
 * failure that has a reason worth showing also leaves a text in zgbus_failure_text(). A window
 * is served by the thread that created it: zgbus_get_message/zgbus_peek_message, or an event loop
 * that watches zgbus_thread_fd(). Frames from another user, frames naming a sending window the
 * connecting process does not own, frames above 64 KiB, frames not complete within 1 s and
 * malformed frames are dropped with a log line; the window serves on.
 *
 * Limits, so that no peer can exhaust the serving process: a window queues at most 10,000
 * messages (ZG_MAX_QUEUED); beyond that a post fails with 1816 and the frames of other processes
 * wait in their sockets until half of the queue has been served. A serving thread keeps at most
 * 64 connections of one process (a further one is closed at once; ended liveness probes do not
 * count) and 256 in all (with 256 open, no more are accepted until one closes). A connection
 * that has not completed a frame 1 s after it was accepted is closed. When the process runs out
 * of file descriptors, accepting pauses for 250 ms at a time. Each of these conditions is logged
 * at most once a minute, with a count of the lines left out. C11, no Qt. */
#ifndef ZGBUS_H
#define ZGBUS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t zg_hwnd;
typedef uint64_t zg_wparam;
typedef int64_t zg_lparam;
typedef int64_t zg_lresult;

enum {
    ZG_WM_DESTROY = 0x0002,
    ZG_WM_SETTEXT = 0x000C,
    ZG_WM_CLOSE = 0x0010,
    ZG_WM_QUERYENDSESSION = 0x0011,
    ZG_WM_QUIT = 0x0012,
    ZG_WM_COPYDATA = 0x004A,
    ZG_WM_DISPLAYCHANGE = 0x007E,
    ZG_WM_NCDESTROY = 0x0082,
    ZG_WM_SYSCOMMAND = 0x0112,
    ZG_WM_LBUTTONDOWN = 0x0201,
    ZG_WM_APP = 0x8000,
    ZG_SC_CLOSE = 0xF060
};

enum {
    ZG_ERROR_SUCCESS = 0,
    ZG_ERROR_ACCESS_DENIED = 5,
    ZG_ERROR_BAD_ENVIRONMENT = 10,
    ZG_ERROR_INVALID_PARAMETER = 87,
    ZG_ERROR_MESSAGE_SYNC_ONLY = 1159,
    ZG_ERROR_INVALID_WINDOW_HANDLE = 1400,
    ZG_ERROR_TIMEOUT = 1460,
    ZG_ERROR_NOT_ENOUGH_QUOTA = 1816
};

/* Kinds of window. Message-only windows and child windows never appear in the enumeration of
 * top-level windows. */
enum { ZG_WINDOW_TOPLEVEL = 0, ZG_WINDOW_CHILD = 1, ZG_WINDOW_MESSAGE = 2 };

/* Longest class name and title in bytes (UTF-8); longer ones are cut at a character boundary. */
enum { ZG_MAX_CLASS = 255, ZG_MAX_TITLE = 1023 };

/* The largest payload of one message (WM_SETTEXT text, WM_COPYDATA block). */
enum { ZG_MAX_PAYLOAD = 65536 };

/* The most messages a window's queue holds. */
enum { ZG_MAX_QUEUED = 10000 };

typedef struct zg_point
{
    int32_t x, y;
} zg_point;

typedef struct zg_rect
{
    int32_t left, top, right, bottom;
} zg_rect;

/* COPYDATASTRUCT. */
typedef struct zg_copydata
{
    uint64_t dwData;
    uint32_t cbData;
    void *lpData;
} zg_copydata;

/* MSG, with the sender. For a sent WM_SETTEXT lParam points at the text's bytes as sent, textSize
 * of them (its terminating zero included when the sender sent one), followed by zero bytes that
 * end it both as an 8-bit and as a UTF-16 text; a reader that takes it as UTF-16 checks that
 * textSize is even. For WM_COPYDATA lParam points at a zg_copydata. Both stay valid while the
 * message is handled. */
typedef struct zg_msg
{
    zg_hwnd hwnd;
    uint32_t message;
    zg_wparam wParam;
    zg_lparam lParam;
    uint32_t time; /* milliseconds since boot, as GetTickCount */
    zg_point pt;
    int32_t senderPid;    /* the sending process (SO_PEERCRED); own pid for a direct call */
    zg_hwnd senderWindow; /* the sending window the frame names: WM_COPYDATA's wParam, else 0 */
    int sent;             /* 1 when the sender waits for a reply */
    uint32_t textSize;    /* a sent WM_SETTEXT's size in bytes, 0 for other messages */
} zg_msg;

/* A window procedure. Messages it does not handle go to zgbus_def_window_proc. After
 * ZG_WM_NCDESTROY, the last message a window gets, `user` is no longer used by the bus. */
typedef zg_lresult (*zg_wndproc)(void *user, const zg_msg *msg);

typedef struct zg_window_spec
{
    int kind;              /* ZG_WINDOW_* */
    const char *className; /* UTF-8, not empty */
    const char *title;     /* UTF-8; NULL is "" */
    zg_hwnd parent;        /* a child's parent, a top-level window's owner (0 for none) */
    int visible;
    zg_rect rect;
    int exclusive;   /* fail with 5 when a live window of this kind, class and title exists */
    zg_wndproc proc; /* NULL: zgbus_def_window_proc */
    void *user;
} zg_window_spec;

typedef struct zg_window_info
{
    zg_hwnd hwnd;
    int kind;
    zg_hwnd parent; /* parent or owner */
    int32_t pid;    /* the process serving the window, as SO_PEERCRED reports it */
    int visible;
    zg_rect rect;
    char className[ZG_MAX_CLASS + 1];
    char title[ZG_MAX_TITLE + 1];
} zg_window_info;

/* Last error of the calling thread. */
uint32_t zgbus_get_last_error(void);
void zgbus_set_last_error(uint32_t error);
/* A text for the calling thread's last failure that has one ("" otherwise). */
const char *zgbus_failure_text(void);

/* Log lines of the bus (dropped frames, stale windows) go to `handler`; NULL restores the
 * default, standard error. Levels: 0 info, 1 warning, 2 error. */
typedef void (*zg_log_handler)(int level, const char *text);
void zgbus_set_log_handler(zg_log_handler handler);

/* The runtime folder: the first of $ZORVA_RUNTIME_DIR, $XDG_RUNTIME_DIR/zorvagames and
 * /tmp/zorvagames-<uid>, created with mode 0700. A symlink, a folder of another owner, group or
 * other access, or a path too long for a socket address fails (result -1, the reason in
 * zgbus_failure_text, last error 10). Otherwise writes the path to `out` and returns 0. */
int zgbus_runtime_dir(char *out, size_t size);

/* Registers a window served by the calling thread. Returns its handle, or 0 with last error 5
 * (exclusive name held by a live window), 10 (runtime folder), 87 (bad spec) or 1400 (parent). */
zg_hwnd zgbus_create_window(const zg_window_spec *spec);
/* Destroys a window of the calling thread (and its child and owned windows of this thread).
 * Returns 1, or 0 with last error 5 (another thread's or process's window) or 1400. */
int zgbus_destroy_window(zg_hwnd hwnd);
/* Changes the title, visible flag, rectangle and owner of a window of the calling process. */
int zgbus_update_window(zg_hwnd hwnd, const char *title, int visible, const zg_rect *rect,
                        zg_hwnd owner);

/* The first created live window of `kind` (ZG_WINDOW_TOPLEVEL or ZG_WINDOW_MESSAGE) whose class
 * and title equal the given ones without regard to ASCII case; NULL matches any. 0 when none. */
zg_hwnd zgbus_find_window(int kind, const char *className, const char *title);
int zgbus_is_window(zg_hwnd hwnd);
/* The process serving the window, 0 when there is no such window. */
int32_t zgbus_window_pid(zg_hwnd hwnd);
/* Fills `info`; 0 with last error 1400 when there is no such window. */
int zgbus_get_window_info(zg_hwnd hwnd, zg_window_info *info);
/* GetAncestor(GA_ROOTOWNER): the top-level window above a child, then the end of its owner
 * chain. 0 when there is no such window. */
zg_hwnd zgbus_root_owner(zg_hwnd hwnd);
/* The live top-level windows in creation order (malloc'd; free with zgbus_free). NULL with
 * *count 0 when there are none or on failure. */
zg_window_info *zgbus_enum_windows(size_t *count);
void zgbus_free(void *memory);

/* Posts one frame and returns at once (1), or 0 with last error 1400, 1159 (WM_SETTEXT and
 * WM_COPYDATA can only be sent), 1816 (the window's queue is full) or 1460 (the receiver has not
 * read its earlier frames for 1 s). */
int zgbus_post_message(zg_hwnd hwnd, uint32_t message, zg_wparam wParam, zg_lparam lParam);
/* Sends and waits up to `timeoutMs` for the receiver's result; a window of the calling thread is
 * called directly. While waiting, the thread serves sends (not posts) to its own windows. A
 * WM_SETTEXT's lParam is an 8-bit text (the "A" form); zgbus_send_message_timeout_w takes
 * UTF-16. A WM_COPYDATA's lParam is a zg_copydata; its wParam names the sending window.
 * Returns 1 with *result set, or 0 with last error 1400, 1460, 87. */
int zgbus_send_message_timeout(zg_hwnd hwnd, uint32_t message, zg_wparam wParam, zg_lparam lParam,
                               uint32_t timeoutMs, zg_lresult *result);
int zgbus_send_message_timeout_w(zg_hwnd hwnd, uint32_t message, zg_wparam wParam, zg_lparam lParam,
                                 uint32_t timeoutMs, zg_lresult *result);
/* Helpers for the two payload messages. */
int zgbus_send_text(zg_hwnd hwnd, zg_wparam wParam, const char *text, uint32_t timeoutMs,
                    zg_lresult *result);
int zgbus_send_text_w(zg_hwnd hwnd, zg_wparam wParam, const uint16_t *text, uint32_t timeoutMs,
                      zg_lresult *result);
int zgbus_send_copydata(zg_hwnd hwnd, zg_hwnd from, uint64_t dwData, const void *data,
                        uint32_t size, uint32_t timeoutMs, zg_lresult *result);

/* From inside the handler of a message sent by another thread: answers the sender now; the
 * handler goes on and its own result is dropped. 0 when there is no such sender waiting. */
int zgbus_reply_message(zg_lresult result);

/* Serves what has arrived for the calling thread's windows: sends are handled at once, posts
 * queued. Returns 1 and the first queued post in `msg`, or 0 when none is queued. */
int zgbus_peek_message(zg_msg *msg);
/* As peek, waiting up to `timeoutMs` (negative: no limit). 1 for a message, 0 for WM_QUIT
 * (`msg` holds it), -1 on time-out or interruption by a signal. */
int zgbus_get_message(zg_msg *msg, int timeoutMs);
/* Calls the procedure of the message's window (a window of the calling thread). */
zg_lresult zgbus_dispatch_message(const zg_msg *msg);
/* Default handling: a sent WM_SETTEXT answers 1 and changes nothing; WM_CLOSE destroys the
 * window; SC_CLOSE posts WM_CLOSE; anything else answers 0. */
zg_lresult zgbus_def_window_proc(const zg_msg *msg);

/* A file descriptor that becomes readable when zgbus_peek_message has work for the calling
 * thread; -1 on failure. For event loops that serve the thread's windows. */
int zgbus_thread_fd(void);

#ifdef __cplusplus
}
#endif

#endif
