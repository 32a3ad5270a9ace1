/* Windows and messages: registration, look-up, posting, sending and serving.
 *
 * Each thread that owns windows or sends has a context: an inner epoll set with the listening
 * sockets of its windows, their accepted connections and a timer for incomplete frames and
 * paused accepting; an outer epoll set with the inner one and an eventfd that is readable while
 * posts are queued; the queue of posts; the stack of sends being handled; and a cache of outgoing
 * connections, one per target window, so that frames from one thread to one window stay in order.
 *
 * Back-pressure: a window whose queue is full holds the frames of its connections (it stops
 * reading them, so they wait in the sockets) and tells each sender so; a sender that has been
 * told fails its posts with 1816 until the window reads again. */
#define _GNU_SOURCE
#include "bus_internal.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

enum {
    kFrameTimeoutMs = 1000, /* a frame must be complete this long after its first bytes, and a
                               connection must have completed one this long after it was accepted */
    kPostTimeoutMs = 1000,  /* a post waits at most this long for room in the socket */
    kResumeQueued = ZG_MAX_QUEUED / 2, /* a full window reads its connections again at this level */
    kMaxPeerConnections = 64,          /* of one process, per serving thread */
    kMaxConnections = 256,             /* per serving thread */
    kAcceptBackoffMs = 250,            /* accepting pauses this long when descriptors run out */
    kLogPeriodMs = 60000,              /* a gated condition is logged at most this often */
    kOutCacheSize = 16,
    kServeBatch = 64,
    kMaxWaiting = 16,
    kMaxStash = 16,
    kVerifiedCache = 4,
    kTextPadding = 3, /* zero bytes behind a payload: a text of any length then ends both as an
                         8-bit and as a UTF-16 text */
    kFolderSize = sizeof(((struct sockaddr_un *)0)->sun_path)
};

#define TAG_MASK (UINT64_C(0xF) << 60)
#define TAG_LISTEN (UINT64_C(1) << 60)
#define TAG_CONN (UINT64_C(2) << 60)
#define TAG_TIMER (UINT64_C(3) << 60)

typedef struct Context Context;

typedef struct Window
{
    zg_hwnd handle;
    int kind;
    uint32_t classHash;
    zg_hwnd parent;
    int listenFd;
    uint64_t id;
    zg_wndproc proc;
    void *user;
    int destroying;
    size_t queued; /* messages in the context's queue for this window */
    int holding;   /* the queue was full: connections stay held until it is down to half */
    char dir[kFolderSize];
    struct Window *next;
} Window;

/* A connection accepted on a window's socket. Referenced by the context's list and by the
 * sends being handled from it, so that a nested serve may close it safely. */
typedef struct InConn
{
    int refs;
    int fd;
    uint64_t id;
    zg_hwnd window;
    pid_t peerPid;
    unsigned char *buffer;
    size_t length;
    size_t capacity;
    int64_t partialSince; /* when the incomplete frame in the buffer began (or, before the
                             first frame, when the connection was accepted); -1 for none */
    int orphaned;         /* its window is gone; it stays open for the reply being handled */
    int held;             /* not read while its window's queue is full; complete frames may
                             wait in the buffer */
    int resume;           /* held, and its window has room again: the next serve reads it */
    zg_hwnd verified[kVerifiedCache];
    int verifiedNext;
    struct InConn *next;
} InConn;

/* A connection to another thread's or process's window. */
typedef struct OutConn
{
    int refs;
    int fd;
    zg_hwnd target;
    uint32_t nextSeq;
    int64_t lastUse;
    int full; /* the receiver said the window's queue is full */
    unsigned char reply[ZGB_HEADER_SIZE];
    size_t replyLength;
    uint32_t waiting[kMaxWaiting]; /* sends of this thread waiting on it, innermost last */
    int waitingCount;
    struct
    {
        uint32_t seq;
        zg_lresult result;
    } stash[kMaxStash]; /* replies that arrived for an outer wait */
    int stashCount;
} OutConn;

/* A queued message: a post, or a send that arrived behind posts (sends are answered in order
 * with the posts of the same sender, except while the thread waits for a reply itself). */
typedef struct Pending
{
    zg_msg msg;
    uint64_t windowId;   /* the window whose queue count it is in, 0 for none */
    struct InConn *conn; /* a send's connection (referenced), NULL for a post */
    uint32_t seq;
    unsigned char *payload; /* owned */
    zg_copydata block;
    struct Pending *next;
} Pending;

typedef struct InSend
{
    InConn *conn; /* NULL for a direct call from the own thread */
    uint32_t seq;
    int replied;
    struct InSend *outer;
} InSend;

/* A condition that may recur at any rate is logged once per period, with the count left out. */
typedef struct LogGate
{
    int64_t next;
    unsigned long skipped;
} LogGate;

struct Context
{
    int epInner;
    int epOuter;
    int eventFd;
    int timerFd;
    int64_t timerDeadline;
    Window *windows;
    InConn *conns;
    int connCount;
    int accepting;          /* the listening sockets are in the inner set */
    int64_t acceptResumeAt; /* end of a pause for want of descriptors, -1 for none */
    int resumePending;      /* some held connection has room again */
    LogGate acceptLog, refuseLog, idleLog, stallLog, queueLog;
    Pending *head;
    Pending *tail;
    InSend *current;
    int waiting; /* sends of this thread waiting for their replies */
    OutConn *out[kOutCacheSize];
    uint64_t nextId;
};

/* ---- the process's windows ---- */

typedef struct Owned
{
    zg_hwnd handle;
    int kind;
    uint32_t classHash;
    Context *context;
    char dir[kFolderSize];
} Owned;

static pthread_mutex_t tableMutex = PTHREAD_MUTEX_INITIALIZER;
static Owned *owned;
static size_t ownedCount;
static size_t ownedCapacity;
static pthread_once_t initOnce = PTHREAD_ONCE_INIT;
static pthread_key_t contextKey;

static int64_t nowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

static uint64_t ownStartTime(void)
{
    static uint64_t startTime;
    static pid_t forPid;
    if (forPid != getpid()) {
        startTime = zgb_process_start_time(getpid());
        forPid = getpid();
    }
    return startTime;
}

static int tableAdd(const Window *w, Context *context)
{
    pthread_mutex_lock(&tableMutex);
    if (ownedCount == ownedCapacity) {
        const size_t capacity = ownedCapacity ? 2 * ownedCapacity : 16;
        Owned *grown = realloc(owned, capacity * sizeof *owned);
        if (!grown) {
            pthread_mutex_unlock(&tableMutex);
            return -1;
        }
        owned = grown;
        ownedCapacity = capacity;
    }
    owned[ownedCount].handle = w->handle;
    owned[ownedCount].kind = w->kind;
    owned[ownedCount].classHash = w->classHash;
    owned[ownedCount].context = context;
    zgb_copy_text(owned[ownedCount].dir, kFolderSize, w->dir);
    ++ownedCount;
    pthread_mutex_unlock(&tableMutex);
    return 0;
}

static void tableRemove(zg_hwnd handle)
{
    pthread_mutex_lock(&tableMutex);
    for (size_t i = 0; i < ownedCount; ++i) {
        if (owned[i].handle == handle) {
            owned[i] = owned[--ownedCount];
            break;
        }
    }
    pthread_mutex_unlock(&tableMutex);
}

/* The owning context of a window of this process (compared, never followed), NULL if none. */
static int tableFind(zg_hwnd handle, Context **context, char *dir)
{
    int found = 0;
    pthread_mutex_lock(&tableMutex);
    for (size_t i = 0; i < ownedCount; ++i) {
        if (owned[i].handle == handle) {
            if (context)
                *context = owned[i].context;
            if (dir)
                memcpy(dir, owned[i].dir, kFolderSize);
            found = 1;
            break;
        }
    }
    pthread_mutex_unlock(&tableMutex);
    return found;
}

/* Records and sockets go with a normal exit; a killed process leaves them for the next
 * look-up, which finds them stale. */
static void removeOwnFiles(void)
{
    pthread_mutex_lock(&tableMutex);
    for (size_t i = 0; i < ownedCount; ++i)
        zgb_remove_files(owned[i].dir, owned[i].handle, owned[i].kind, owned[i].classHash);
    ownedCount = 0;
    pthread_mutex_unlock(&tableMutex);
}

static void beforeFork(void)
{
    pthread_mutex_lock(&tableMutex);
}

static void afterForkParent(void)
{
    pthread_mutex_unlock(&tableMutex);
}

/* A forked child owns none of the parent's windows: it must neither serve nor remove them. */
static void afterForkChild(void)
{
    ownedCount = 0;
    pthread_mutex_unlock(&tableMutex);
    pthread_setspecific(contextKey, NULL);
}

static void destroyContext(void *pointer);

static void initialise(void)
{
    pthread_key_create(&contextKey, destroyContext);
    atexit(removeOwnFiles);
    pthread_atfork(beforeFork, afterForkParent, afterForkChild);
}

/* ---- contexts ---- */

static Context *context(int create)
{
    pthread_once(&initOnce, initialise);
    Context *c = pthread_getspecific(contextKey);
    if (c || !create)
        return c;
    c = calloc(1, sizeof *c);
    if (!c)
        return NULL;
    c->epInner = epoll_create1(EPOLL_CLOEXEC);
    c->epOuter = epoll_create1(EPOLL_CLOEXEC);
    c->eventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    c->timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    c->timerDeadline = -1;
    c->accepting = 1;
    c->acceptResumeAt = -1;
    c->nextId = 1;
    struct epoll_event inner = {.events = EPOLLIN, .data.u64 = 0};
    struct epoll_event event = {.events = EPOLLIN, .data.u64 = 1};
    struct epoll_event timer = {.events = EPOLLIN, .data.u64 = TAG_TIMER};
    if (c->epInner < 0 || c->epOuter < 0 || c->eventFd < 0 || c->timerFd < 0
        || epoll_ctl(c->epOuter, EPOLL_CTL_ADD, c->epInner, &inner) != 0
        || epoll_ctl(c->epOuter, EPOLL_CTL_ADD, c->eventFd, &event) != 0
        || epoll_ctl(c->epInner, EPOLL_CTL_ADD, c->timerFd, &timer) != 0) {
        zgb_fail(ZG_ERROR_INVALID_PARAMETER, "cannot set up the bus for this thread: %s",
                 strerror(errno));
        int fds[] = {c->epInner, c->epOuter, c->eventFd, c->timerFd};
        for (size_t i = 0; i < sizeof fds / sizeof fds[0]; ++i)
            if (fds[i] >= 0)
                close(fds[i]);
        free(c);
        return NULL;
    }
    pthread_setspecific(contextKey, c);
    return c;
}

static Window *findWindow(Context *c, zg_hwnd handle)
{
    for (Window *w = c ? c->windows : NULL; w; w = w->next)
        if (w->handle == handle)
            return w;
    return NULL;
}

static Window *windowById(Context *c, uint64_t id)
{
    for (Window *w = c->windows; w; w = w->next)
        if (w->id == id)
            return w;
    return NULL;
}

static zg_lresult callProc(Window *w, const zg_msg *msg)
{
    /* The procedure may destroy the window: nothing of `w` is touched after the call. */
    const zg_wndproc proc = w->proc;
    void *const user = w->user;
    return proc ? proc(user, msg) : zgbus_def_window_proc(msg);
}

static uint32_t tickCount(void)
{
    return (uint32_t)nowMs();
}

static void logGated(LogGate *gate, int level, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

static void logGated(LogGate *gate, int level, const char *format, ...)
{
    const int64_t now = nowMs();
    if (now < gate->next) {
        ++gate->skipped;
        return;
    }
    char text[640];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (gate->skipped)
        zgb_log(level, "%s (%lu like it left out since the last report)", text, gate->skipped);
    else
        zgb_log(level, "%s", text);
    gate->next = now + kLogPeriodMs;
    gate->skipped = 0;
}

/* Queues a message for `w` (NULL: a window being destroyed). */
static Pending *enqueue(Context *c, Window *w, const zg_msg *msg)
{
    Pending *p = calloc(1, sizeof *p);
    if (!p) {
        zgb_log(2, "window %llu: dropped message 0x%x: out of memory",
                (unsigned long long)msg->hwnd, msg->message);
        return NULL;
    }
    p->msg = *msg;
    if (w) {
        p->windowId = w->id;
        ++w->queued;
    }
    if (c->tail)
        c->tail->next = p;
    else
        c->head = p;
    c->tail = p;
    const uint64_t one = 1;
    if (write(c->eventFd, &one, sizeof one) < 0 && errno != EAGAIN)
        zgb_log(2, "cannot signal queued messages: %s", strerror(errno));
    return p;
}

/* ---- connections ---- */

static void inRelease(InConn *k)
{
    if (--k->refs == 0) {
        free(k->buffer);
        free(k);
    }
}

/* Puts the listening sockets of the context's windows into the inner set, or takes them out. */
static void setAccepting(Context *c, int on)
{
    if (c->accepting == on)
        return;
    c->accepting = on;
    for (Window *w = c->windows; w; w = w->next) {
        if (w->destroying)
            continue;
        struct epoll_event event = {.events = EPOLLIN, .data.u64 = TAG_LISTEN | w->id};
        epoll_ctl(c->epInner, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, w->listenFd, on ? &event : NULL);
    }
}

static void updateAccepting(Context *c)
{
    setAccepting(c, c->connCount < kMaxConnections && c->acceptResumeAt < 0);
}

static void inClose(Context *c, InConn *k)
{
    if (k->fd < 0)
        return;
    epoll_ctl(c->epInner, EPOLL_CTL_DEL, k->fd, NULL);
    close(k->fd);
    k->fd = -1;
    for (InConn **link = &c->conns; *link; link = &(*link)->next) {
        if (*link == k) {
            *link = k->next;
            break;
        }
    }
    --c->connCount;
    updateAccepting(c);
    inRelease(k);
}

static void outRelease(OutConn *o)
{
    if (--o->refs == 0) {
        if (o->fd >= 0)
            close(o->fd);
        free(o);
    }
}

/* Closes an outgoing connection and takes it out of the cache; waiters see fd -1. */
static void outDiscard(Context *c, OutConn *o)
{
    if (o->fd >= 0) {
        close(o->fd);
        o->fd = -1;
    }
    for (int i = 0; i < kOutCacheSize; ++i) {
        if (c->out[i] == o) {
            c->out[i] = NULL;
            outRelease(o);
        }
    }
}

/* Writes header and payload completely from byte `*written` on, waiting for room until
 * `deadline`. 0 done, -1 broken, -2 time-out, -3 (with `watchInput`) something arrived to be read
 * while waiting; `*written` counts the bytes that went out. */
static int writeFrame(int fd, const unsigned char *header, const void *payload, size_t size,
                      int64_t deadline, int watchInput, size_t *written)
{
    const size_t total = ZGB_HEADER_SIZE + size;
    while (*written < total) {
        struct iovec parts[2];
        int count = 0;
        if (*written < ZGB_HEADER_SIZE) {
            parts[count].iov_base = (void *)(header + *written);
            parts[count++].iov_len = ZGB_HEADER_SIZE - *written;
            if (size) {
                parts[count].iov_base = (void *)payload;
                parts[count++].iov_len = size;
            }
        } else {
            parts[count].iov_base = (unsigned char *)payload + (*written - ZGB_HEADER_SIZE);
            parts[count++].iov_len = total - *written;
        }
        struct msghdr message = {.msg_iov = parts, .msg_iovlen = (size_t)count};
        const ssize_t sent = sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            *written += (size_t)sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN)
            return -1;
        const int64_t remaining = deadline - nowMs();
        if (remaining <= 0)
            return -2;
        struct pollfd p = {.fd = fd, .events = POLLOUT | (watchInput ? POLLIN : 0)};
        const int ready = poll(&p, 1, (int)remaining);
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready > 0 && (p.revents & POLLIN))
            return -3;
    }
    return 0;
}

static void writeReply(Context *c, InConn *k, uint32_t seq, zg_lresult result)
{
    if (k->fd < 0)
        return;
    const zgb_frame frame = {.type = ZGB_REPLY, .seq = seq, .target = k->window, .lParam = result};
    unsigned char header[ZGB_HEADER_SIZE];
    zgb_encode_header(&frame, header);
    size_t written = 0;
    if (writeFrame(k->fd, header, NULL, 0, nowMs() + kFrameTimeoutMs, 0, &written) != 0) {
        zgb_log(1, "window %llu: cannot reply to pid %d", (unsigned long long)k->window,
                (int)k->peerPid);
        inClose(c, k);
    }
}

/* ---- liveness and stale windows ---- */

static int connectWindow(const char *dir, zg_hwnd handle)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    zgb_socket_path(dir, handle, address.sun_path, sizeof address.sun_path);
    if (connect(fd, (struct sockaddr *)&address, sizeof address) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

/* 1 when the record's window is live (its serving process in *pid), 0 when it is stale. */
static int probe(const char *dir, const zgb_record *r, pid_t *pid)
{
    if (tableFind(r->handle, NULL, NULL)) {
        *pid = getpid();
        return 1;
    }
    if (r->pid == getpid())
        return 0; /* one of ours, being destroyed */
    const uint64_t startTime = zgb_process_start_time(r->pid);
    if (startTime == 0 || startTime != r->startTime)
        return 0;
    const int fd = connectWindow(dir, r->handle);
    if (fd < 0) {
        if (errno == ENOENT || errno == ECONNREFUSED)
            return 0;
        *pid = r->pid; /* a full backlog: the window lives, its owner is busy */
        return 1;
    }
    struct ucred credentials;
    socklen_t length = sizeof credentials;
    const int got = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length);
    close(fd);
    if (got != 0 || credentials.uid != geteuid())
        return 0;
    *pid = credentials.pid;
    return 1;
}

static void removeIfStale(const char *dir, zg_hwnd handle)
{
    const int lock = zgb_lock(dir);
    if (lock < 0)
        return;
    zgb_record record;
    pid_t pid;
    if (zgb_record_read(dir, handle, &record) != 0) {
        /* A socket without a record is left by a registration that died half-way. */
        char path[PATH_MAX];
        zgb_socket_path(dir, handle, path, sizeof path);
        if (unlink(path) == 0)
            zgb_log(0, "removed the orphaned socket of window %llu", (unsigned long long)handle);
    } else if (record.pid != getpid() && !probe(dir, &record, &pid)) {
        zgb_remove_files(dir, handle, record.kind, zgb_class_hash(record.className));
        zgb_log(0, "removed stale window %llu of pid %d", (unsigned long long)handle,
                (int)record.pid);
    }
    zgb_unlock(lock);
}

static int equalsNoCase(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        unsigned char x = (unsigned char)*a, y = (unsigned char)*b;
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return 0;
        if (!x)
            return 1;
    }
}

typedef struct RecordList
{
    zgb_record *items;
    size_t count;
    size_t capacity;
} RecordList;

static int bySeq(const void *a, const void *b)
{
    const uint64_t x = ((const zgb_record *)a)->seq, y = ((const zgb_record *)b)->seq;
    return x < y ? -1 : x > y;
}

static void appendRecord(RecordList *list, const zgb_record *r)
{
    if (list->count == list->capacity) {
        const size_t capacity = list->capacity ? 2 * list->capacity : 16;
        zgb_record *grown = realloc(list->items, capacity * sizeof *grown);
        if (!grown)
            return;
        list->items = grown;
        list->capacity = capacity;
    }
    list->items[list->count++] = *r;
}

/* The records of `kind` matching class and title (NULL: any), in creation order. With a class,
 * only that class's index entries lead to records. */
static int listRecords(const char *dir, int kind, const char *className, const char *title,
                       RecordList *list)
{
    memset(list, 0, sizeof *list);
    char path[PATH_MAX];
    if (className)
        zgb_index_folder(dir, kind, zgb_class_hash(className), path, sizeof path);
    DIR *folder = opendir(className ? path : dir);
    if (!folder && className && errno == ENOENT)
        return 0; /* no window of this class was ever registered */
    const int recordsFd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!folder || recordsFd < 0) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "cannot read the runtime folder %s: %s", dir,
                 strerror(errno));
        if (folder)
            closedir(folder);
        if (recordsFd >= 0)
            close(recordsFd);
        return -1;
    }
    struct dirent *entry;
    while ((entry = readdir(folder))) {
        const char *name = entry->d_name;
        char recordName[32];
        if (className) {
            if (name[0] < '0' || name[0] > '9')
                continue;
            snprintf(recordName, sizeof recordName, "%s.win", name);
            name = recordName;
        } else {
            const size_t length = strlen(name);
            if (name[0] == '.' || length < 5 || strcmp(name + length - 4, ".win"))
                continue;
        }
        zgb_record r;
        errno = 0;
        if (zgb_record_read_at(recordsFd, name, &r) != 0) {
            if (className && errno == ENOENT)
                unlinkat(dirfd(folder), entry->d_name, 0); /* left by an interrupted removal */
            continue;
        }
        if (r.kind == kind && (!className || equalsNoCase(r.className, className))
            && (!title || equalsNoCase(r.title, title)))
            appendRecord(list, &r);
    }
    closedir(folder);
    close(recordsFd);
    if (list->count > 1)
        qsort(list->items, list->count, sizeof *list->items, bySeq);
    return 0;
}

/* ---- registration ---- */

static zg_hwnd randomHandle(void)
{
    uint32_t value = 0;
    while (value == 0) {
        if (getrandom(&value, sizeof value, 0) != sizeof value)
            value = (uint32_t)rand();
        value &= 0x7FFFFFFFu;
    }
    return value;
}

/* Checks an exclusive name under the folder lock: 1 when a live window holds it. */
static int nameTaken(const char *dir, const zg_window_spec *spec)
{
    RecordList list;
    if (listRecords(dir, spec->kind, spec->className, spec->title ? spec->title : "", &list) != 0)
        return 0;
    int taken = 0;
    for (size_t i = 0; i < list.count && !taken; ++i) {
        pid_t pid;
        if (probe(dir, &list.items[i], &pid))
            taken = 1;
        else if (list.items[i].pid != getpid())
            zgb_remove_files(dir, list.items[i].handle, list.items[i].kind,
                             zgb_class_hash(list.items[i].className));
    }
    free(list.items);
    return taken;
}

zg_hwnd zgbus_create_window(const zg_window_spec *spec)
{
    if (!spec || !spec->className || !*spec->className || spec->kind < ZG_WINDOW_TOPLEVEL
        || spec->kind > ZG_WINDOW_MESSAGE || (spec->kind == ZG_WINDOW_CHILD && !spec->parent)) {
        zgb_fail(ZG_ERROR_INVALID_PARAMETER,
                 "a window needs a class, a kind and, as a child, a parent");
        return 0;
    }
    char dir[kFolderSize];
    if (zgbus_runtime_dir(dir, sizeof dir) != 0)
        return 0;
    Context *c = context(1);
    if (!c)
        return 0;
    if (spec->kind != ZG_WINDOW_MESSAGE && spec->parent && !zgbus_is_window(spec->parent)) {
        zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "parent window %llu does not exist",
                 (unsigned long long)spec->parent);
        return 0;
    }
    Window *w = calloc(1, sizeof *w);
    if (!w) {
        zgb_fail(ZG_ERROR_INVALID_PARAMETER, "out of memory");
        return 0;
    }
    const int lock = zgb_lock(dir);
    if (lock < 0) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "cannot lock the runtime folder %s: %s", dir,
                 strerror(errno));
        free(w);
        return 0;
    }
    if (spec->exclusive && nameTaken(dir, spec)) {
        zgb_unlock(lock);
        free(w);
        zgb_fail(ZG_ERROR_ACCESS_DENIED, "a window of class \"%s\" and title \"%s\" exists",
                 spec->className, spec->title ? spec->title : "");
        return 0;
    }

    zgb_record record = {.kind = spec->kind,
                         .parent = spec->kind == ZG_WINDOW_MESSAGE ? 0 : spec->parent,
                         .pid = getpid(),
                         .startTime = ownStartTime(),
                         .visible = spec->visible ? 1 : 0,
                         .rect = spec->rect};
    zgb_copy_text(record.className, sizeof record.className, spec->className);
    zgb_copy_text(record.title, sizeof record.title, spec->title);

    /* The handle is claimed by binding its socket: bind fails while the name exists. */
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        record.handle = randomHandle();
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        struct sockaddr_un address = {.sun_family = AF_UNIX};
        zgb_socket_path(dir, record.handle, address.sun_path, sizeof address.sun_path);
        if (fd >= 0 && bind(fd, (struct sockaddr *)&address, sizeof address) != 0) {
            const int error = errno;
            close(fd);
            fd = -1;
            if (error != EADDRINUSE) {
                errno = error;
                break;
            }
        }
    }
    struct epoll_event event = {.events = EPOLLIN};
    if (fd < 0 || listen(fd, SOMAXCONN) != 0) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "cannot create a window socket in %s: %s", dir,
                 strerror(errno));
        goto failed;
    }
    record.seq = zgb_next_seq(lock);
    w->handle = record.handle;
    w->kind = spec->kind;
    w->classHash = zgb_class_hash(record.className);
    w->parent = record.parent;
    w->listenFd = fd;
    w->id = c->nextId++;
    w->proc = spec->proc;
    w->user = spec->user;
    zgb_copy_text(w->dir, sizeof w->dir, dir);
    event.data.u64 = TAG_LISTEN | w->id;
    if ((c->accepting && epoll_ctl(c->epInner, EPOLL_CTL_ADD, fd, &event) != 0)
        || tableAdd(w, c) != 0) {
        zgb_fail(ZG_ERROR_INVALID_PARAMETER, "cannot serve a new window: %s", strerror(errno));
        goto unbind;
    }
    if (zgb_record_write(dir, &record) != 0
        || zgb_index_create(dir, w->kind, w->classHash, w->handle) != 0) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "cannot write the record of window %llu: %s",
                 (unsigned long long)record.handle, strerror(errno));
        tableRemove(w->handle);
        goto unbind;
    }
    zgb_unlock(lock);
    w->next = c->windows;
    c->windows = w;
    zgbus_set_last_error(ZG_ERROR_SUCCESS);
    return w->handle;

unbind:
    epoll_ctl(c->epInner, EPOLL_CTL_DEL, fd, NULL);
    zgb_remove_files(dir, record.handle, spec->kind, zgb_class_hash(record.className));
failed:
    if (fd >= 0)
        close(fd);
    zgb_unlock(lock);
    free(w);
    return 0;
}

static void destroyWindow(Context *c, Window *w)
{
    if (w->destroying)
        return;
    w->destroying = 1;
    /* Child and owned windows of this thread go first, as on Windows. */
    for (;;) {
        Window *dependent = NULL;
        for (Window *x = c->windows; x && !dependent; x = x->next)
            if (x->parent == w->handle && !x->destroying)
                dependent = x;
        if (!dependent)
            break;
        destroyWindow(c, dependent);
    }
    zg_msg msg
        = {.hwnd = w->handle, .message = ZG_WM_DESTROY, .time = tickCount(), .senderPid = getpid()};
    callProc(w, &msg);
    msg.message = ZG_WM_NCDESTROY;
    callProc(w, &msg);

    tableRemove(w->handle);
    epoll_ctl(c->epInner, EPOLL_CTL_DEL, w->listenFd, NULL);
    close(w->listenFd);
    for (InConn *k = c->conns, *next; k; k = next) {
        next = k->next;
        if (k->window != w->handle)
            continue;
        int handling = 0;
        for (InSend *s = c->current; s && !handling; s = s->outer)
            handling = s->conn == k;
        if (handling) {
            /* A handler of this connection's send destroyed the window: the answer still goes
             * out (DestroyWindow inside SendMessage returns normally), then it closes. */
            epoll_ctl(c->epInner, EPOLL_CTL_DEL, k->fd, NULL);
            k->orphaned = 1;
        } else {
            inClose(c, k);
        }
    }
    const int lock = zgb_lock(w->dir);
    zgb_remove_files(w->dir, w->handle, w->kind, w->classHash);
    zgb_unlock(lock);
    for (Window **link = &c->windows; *link; link = &(*link)->next) {
        if (*link == w) {
            *link = w->next;
            break;
        }
    }
    free(w);
}

int zgbus_destroy_window(zg_hwnd hwnd)
{
    Context *c = context(0);
    Window *w = findWindow(c, hwnd);
    if (w) {
        destroyWindow(c, w);
        zgbus_set_last_error(ZG_ERROR_SUCCESS);
        return 1;
    }
    if (hwnd && tableFind(hwnd, NULL, NULL)) {
        zgb_fail(ZG_ERROR_ACCESS_DENIED, "window %llu belongs to another thread",
                 (unsigned long long)hwnd);
        return 0;
    }
    const int32_t pid = zgbus_window_pid(hwnd);
    if (pid) {
        zgb_fail(ZG_ERROR_ACCESS_DENIED, "window %llu belongs to process %d",
                 (unsigned long long)hwnd, (int)pid);
        return 0;
    }
    zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "no window %llu", (unsigned long long)hwnd);
    return 0;
}

int zgbus_update_window(zg_hwnd hwnd, const char *title, int visible, const zg_rect *rect,
                        zg_hwnd owner)
{
    char dir[kFolderSize];
    if (!tableFind(hwnd, NULL, dir)) {
        zgb_fail(zgbus_is_window(hwnd) ? ZG_ERROR_ACCESS_DENIED : ZG_ERROR_INVALID_WINDOW_HANDLE,
                 "window %llu is not one of this process", (unsigned long long)hwnd);
        return 0;
    }
    zgb_record record;
    if (zgb_record_read(dir, hwnd, &record) != 0) {
        zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "the record of window %llu is gone",
                 (unsigned long long)hwnd);
        return 0;
    }
    zgb_copy_text(record.title, sizeof record.title, title);
    record.visible = visible ? 1 : 0;
    if (rect)
        record.rect = *rect;
    if (record.kind == ZG_WINDOW_TOPLEVEL)
        record.parent = owner;
    if (zgb_record_write(dir, &record) != 0) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "cannot write the record of window %llu: %s",
                 (unsigned long long)hwnd, strerror(errno));
        return 0;
    }
    zgbus_set_last_error(ZG_ERROR_SUCCESS);
    return 1;
}

/* ---- look-up ---- */

/* Reads a live window's record; 0 with last error 1400 otherwise (a stale one is removed). */
static int liveRecord(zg_hwnd hwnd, zgb_record *record, pid_t *pid)
{
    char dir[kFolderSize];
    if (hwnd == 0 || zgbus_runtime_dir(dir, sizeof dir) != 0
        || zgb_record_read(dir, hwnd, record) != 0) {
        zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "no window %llu", (unsigned long long)hwnd);
        return 0;
    }
    if (!probe(dir, record, pid)) {
        removeIfStale(dir, hwnd);
        zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "no window %llu", (unsigned long long)hwnd);
        return 0;
    }
    return 1;
}

int zgbus_is_window(zg_hwnd hwnd)
{
    if (hwnd && tableFind(hwnd, NULL, NULL))
        return 1;
    zgb_record record;
    pid_t pid;
    return liveRecord(hwnd, &record, &pid);
}

int32_t zgbus_window_pid(zg_hwnd hwnd)
{
    zgb_record record;
    pid_t pid;
    return liveRecord(hwnd, &record, &pid) ? pid : 0;
}

static void fillInfo(const zgb_record *r, pid_t pid, zg_window_info *info)
{
    info->hwnd = r->handle;
    info->kind = r->kind;
    info->parent = r->parent;
    info->pid = pid;
    info->visible = r->visible;
    info->rect = r->rect;
    memcpy(info->className, r->className, sizeof info->className);
    memcpy(info->title, r->title, sizeof info->title);
}

int zgbus_get_window_info(zg_hwnd hwnd, zg_window_info *info)
{
    zgb_record record;
    pid_t pid;
    if (!liveRecord(hwnd, &record, &pid))
        return 0;
    fillInfo(&record, pid, info);
    zgbus_set_last_error(ZG_ERROR_SUCCESS);
    return 1;
}

zg_hwnd zgbus_root_owner(zg_hwnd hwnd)
{
    zg_window_info info;
    if (!zgbus_get_window_info(hwnd, &info))
        return 0;
    /* Up the parents to the top-level window, then along its owners; bounded against loops. */
    for (int step = 0; step < 64; ++step) {
        zg_window_info above;
        if (!info.parent || !zgbus_get_window_info(info.parent, &above))
            break;
        if (info.kind != ZG_WINDOW_CHILD && above.kind != ZG_WINDOW_TOPLEVEL)
            break;
        info = above;
    }
    zgbus_set_last_error(ZG_ERROR_SUCCESS);
    return info.hwnd;
}

zg_hwnd zgbus_find_window(int kind, const char *className, const char *title)
{
    char dir[kFolderSize];
    RecordList list;
    if (zgbus_runtime_dir(dir, sizeof dir) != 0
        || listRecords(dir, kind, className, title, &list) != 0)
        return 0;
    zg_hwnd found = 0;
    for (size_t i = 0; i < list.count && !found; ++i) {
        pid_t pid;
        if (probe(dir, &list.items[i], &pid))
            found = list.items[i].handle;
        else
            removeIfStale(dir, list.items[i].handle);
    }
    free(list.items);
    if (found)
        zgbus_set_last_error(ZG_ERROR_SUCCESS);
    else
        zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "no window of class \"%s\" and title \"%s\"",
                 className ? className : "*", title ? title : "*");
    return found;
}

zg_window_info *zgbus_enum_windows(size_t *count)
{
    *count = 0;
    char dir[kFolderSize];
    RecordList list;
    if (zgbus_runtime_dir(dir, sizeof dir) != 0
        || listRecords(dir, ZG_WINDOW_TOPLEVEL, NULL, NULL, &list) != 0)
        return NULL;
    zg_window_info *infos = list.count ? malloc(list.count * sizeof *infos) : NULL;
    for (size_t i = 0; infos && i < list.count; ++i) {
        pid_t pid;
        if (probe(dir, &list.items[i], &pid))
            fillInfo(&list.items[i], pid, &infos[(*count)++]);
        else
            removeIfStale(dir, list.items[i].handle);
    }
    free(list.items);
    zgbus_set_last_error(ZG_ERROR_SUCCESS);
    return infos;
}

void zgbus_free(void *memory)
{
    free(memory);
}

/* ---- sending ---- */

static void outStore(Context *c, OutConn *o)
{
    int slot = -1;
    for (int i = 0; i < kOutCacheSize && slot < 0; ++i)
        if (!c->out[i])
            slot = i;
    if (slot < 0) {
        /* Evict the least recently used connection that nobody waits on. */
        for (int i = 0; i < kOutCacheSize; ++i)
            if (c->out[i]->refs == 1 && (slot < 0 || c->out[i]->lastUse < c->out[slot]->lastUse))
                slot = i;
        if (slot < 0)
            return; /* every one is in use: this connection stays uncached */
        outDiscard(c, c->out[slot]);
    }
    c->out[slot] = o;
    ++o->refs;
}

/* A connection to `hwnd` with a reference for the caller; NULL with the last error set. */
static OutConn *outConnect(Context *c, zg_hwnd hwnd, int64_t deadline, int fresh)
{
    for (int i = 0; i < kOutCacheSize; ++i) {
        OutConn *o = c->out[i];
        if (o && o->target == hwnd) {
            if (!fresh && o->fd >= 0) {
                ++o->refs;
                o->lastUse = nowMs();
                return o;
            }
            outDiscard(c, o);
        }
    }
    char dir[kFolderSize];
    if (zgbus_runtime_dir(dir, sizeof dir) != 0)
        return NULL;
    int fd;
    while ((fd = connectWindow(dir, hwnd)) < 0) {
        if (errno == EAGAIN && nowMs() < deadline) {
            const struct timespec pause = {0, 1000000};
            nanosleep(&pause, NULL);
            continue;
        }
        if (errno == EAGAIN) {
            zgb_fail(ZG_ERROR_TIMEOUT, "window %llu accepts no connection",
                     (unsigned long long)hwnd);
            return NULL;
        }
        if (errno == ECONNREFUSED || errno == ENOENT)
            removeIfStale(dir, hwnd);
        zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "no window %llu", (unsigned long long)hwnd);
        return NULL;
    }
    OutConn *o = calloc(1, sizeof *o);
    if (!o) {
        close(fd);
        zgb_fail(ZG_ERROR_INVALID_PARAMETER, "out of memory");
        return NULL;
    }
    o->refs = 1;
    o->fd = fd;
    o->target = hwnd;
    o->nextSeq = 1;
    o->lastUse = nowMs();
    outStore(c, o);
    return o;
}

static void failQueueFull(zg_hwnd hwnd)
{
    zgb_fail(ZG_ERROR_NOT_ENOUGH_QUOTA, "the message queue of window %llu is full (%d messages)",
             (unsigned long long)hwnd, ZG_MAX_QUEUED);
}

static void readReplies(Context *c, OutConn *o);

/* Writes a frame on `o`; a post stops when the receiver says its window's queue is full (-4). */
static int writeOn(Context *c, OutConn *o, const unsigned char *header, const zgb_frame *frame,
                   const void *payload, int64_t deadline, size_t *written)
{
    const int post = frame->type == ZGB_POST;
    if (post && o->full)
        readReplies(c, o); /* has the window read again since? */
    for (;;) {
        if (o->fd < 0)
            return -1;
        if (post && o->full)
            return -4;
        const int result
            = writeFrame(o->fd, header, payload, frame->payloadSize, deadline, post, written);
        if (result != -3)
            return result;
        readReplies(c, o);
    }
}

/* Sends one frame to `hwnd`; returns the connection it went on (referenced) or NULL. */
static OutConn *transmit(Context *c, zg_hwnd hwnd, zgb_frame *frame, const void *payload,
                         int64_t deadline)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        OutConn *o = outConnect(c, hwnd, deadline, attempt > 0);
        if (!o)
            return NULL;
        frame->seq = o->nextSeq++;
        unsigned char header[ZGB_HEADER_SIZE];
        zgb_encode_header(frame, header);
        size_t written = 0;
        const int result = writeOn(c, o, header, frame, payload, deadline, &written);
        if (result == 0)
            return o;
        if (result == -4 && written == 0) {
            outRelease(o);
            failQueueFull(hwnd);
            return NULL;
        }
        /* Half a frame went out: the connection cannot carry another one. */
        outDiscard(c, o);
        outRelease(o);
        if (result == -4) {
            failQueueFull(hwnd);
            return NULL;
        }
        if (result == -2) {
            zgb_fail(ZG_ERROR_TIMEOUT, "window %llu has not read its messages in time",
                     (unsigned long long)hwnd);
            return NULL;
        }
        if (written > 0)
            break;
        /* A cached connection whose window has gone: try once with a fresh one. */
    }
    zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "no window %llu", (unsigned long long)hwnd);
    return NULL;
}

/* The calling thread's context for a message to `hwnd`; NULL with the last error set. */
static Context *senderContext(zg_hwnd hwnd)
{
    if (!hwnd) {
        zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "no window 0");
        return NULL;
    }
    return context(1);
}

int zgbus_post_message(zg_hwnd hwnd, uint32_t message, zg_wparam wParam, zg_lparam lParam)
{
    if (message == ZG_WM_SETTEXT || message == ZG_WM_COPYDATA) {
        zgb_fail(ZG_ERROR_MESSAGE_SYNC_ONLY, "message 0x%x can only be sent", message);
        return 0;
    }
    Context *c = senderContext(hwnd);
    if (!c)
        return 0;
    Window *own = findWindow(c, hwnd);
    if (own) {
        if (own->queued >= ZG_MAX_QUEUED) {
            failQueueFull(hwnd);
            return 0;
        }
        const zg_msg msg = {.hwnd = hwnd,
                            .message = message,
                            .wParam = wParam,
                            .lParam = lParam,
                            .time = tickCount(),
                            .senderPid = getpid()};
        enqueue(c, own, &msg);
        zgbus_set_last_error(ZG_ERROR_SUCCESS);
        return 1;
    }
    zgb_frame frame = {
        .type = ZGB_POST, .message = message, .target = hwnd, .wParam = wParam, .lParam = lParam};
    OutConn *o = transmit(c, hwnd, &frame, NULL, nowMs() + kPostTimeoutMs);
    if (!o)
        return 0;
    outRelease(o);
    zgbus_set_last_error(ZG_ERROR_SUCCESS);
    return 1;
}

static int stashTake(OutConn *o, uint32_t seq, zg_lresult *result)
{
    for (int i = 0; i < o->stashCount; ++i) {
        if (o->stash[i].seq == seq) {
            *result = o->stash[i].result;
            o->stash[i] = o->stash[--o->stashCount];
            return 1;
        }
    }
    return 0;
}

static void readReplies(Context *c, OutConn *o)
{
    while (o->fd >= 0) {
        const ssize_t got
            = read(o->fd, o->reply + o->replyLength, ZGB_HEADER_SIZE - o->replyLength);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0) {
            outDiscard(c, o);
            return;
        }
        o->replyLength += (size_t)got;
        if (o->replyLength < ZGB_HEADER_SIZE)
            continue;
        o->replyLength = 0;
        zgb_frame frame;
        const char *why;
        if (zgb_decode_header(o->reply, &frame, &why) != 0
            || (frame.type != ZGB_REPLY && frame.type != ZGB_QUEUE_STATE)) {
            zgb_log(1, "window %llu: dropped a malformed reply", (unsigned long long)o->target);
            outDiscard(c, o);
            return;
        }
        if (frame.type == ZGB_QUEUE_STATE) {
            o->full = frame.lParam != 0;
            continue;
        }
        for (int i = 0; i < o->waitingCount; ++i) {
            if (o->waiting[i] != frame.seq)
                continue;
            if (o->stashCount == kMaxStash)
                o->stash[0] = o->stash[--o->stashCount];
            o->stash[o->stashCount].seq = frame.seq;
            o->stash[o->stashCount++].result = frame.lParam;
            break;
        }
        /* A reply nobody waits for answers a send that timed out. */
    }
}

static void serve(Context *c);

static int waitReply(Context *c, OutConn *o, uint32_t seq, int64_t deadline, uint32_t timeoutMs,
                     zg_lresult *result)
{
    if (o->waitingCount == kMaxWaiting) {
        zgb_fail(ZG_ERROR_INVALID_PARAMETER, "sends nested too deeply");
        return 0;
    }
    o->waiting[o->waitingCount++] = seq;
    int ok = 0;
    for (;;) {
        zg_lresult value;
        if (stashTake(o, seq, &value)) {
            if (result)
                *result = value;
            ok = 1;
            break;
        }
        if (o->fd < 0) {
            zgb_fail(ZG_ERROR_INVALID_WINDOW_HANDLE, "window %llu went away",
                     (unsigned long long)o->target);
            break;
        }
        const int64_t remaining = deadline - nowMs();
        if (remaining <= 0) {
            zgb_fail(ZG_ERROR_TIMEOUT, "window %llu did not answer within %u ms",
                     (unsigned long long)o->target, timeoutMs);
            break;
        }
        /* While waiting, serve the sends that arrive for this thread's windows. */
        struct pollfd p[2]
            = {{.fd = o->fd, .events = POLLIN}, {.fd = c->epInner, .events = POLLIN}};
        const int count = c->windows ? 2 : 1;
        if (poll(p, (nfds_t)count, (int)remaining) < 0) {
            if (errno == EINTR)
                continue;
            zgb_fail(ZG_ERROR_INVALID_PARAMETER, "cannot wait for a reply: %s", strerror(errno));
            break;
        }
        if (p[0].revents)
            readReplies(c, o);
        if (count == 2 && p[1].revents) {
            ++c->waiting;
            serve(c);
            --c->waiting;
        }
    }
    for (int i = 0; i < o->waitingCount; ++i) {
        if (o->waiting[i] == seq) {
            o->waiting[i] = o->waiting[--o->waitingCount];
            break;
        }
    }
    return ok;
}

static size_t length16(const uint16_t *text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

/* A WM_SETTEXT's bytes with the terminating zero. */
static size_t textBytes(const void *text, int wide)
{
    return wide ? (length16(text) + 1) * 2 : strlen(text) + 1;
}

static int sendMessage(zg_hwnd hwnd, uint32_t message, zg_wparam wParam, zg_lparam lParam, int wide,
                       uint32_t timeoutMs, zg_lresult *result)
{
    Context *c = senderContext(hwnd);
    if (!c)
        return 0;
    Window *w = findWindow(c, hwnd);
    if (w) {
        const zg_msg msg
            = {.hwnd = hwnd,
               .message = message,
               .wParam = wParam,
               .lParam = lParam,
               .time = tickCount(),
               .senderPid = getpid(),
               .senderWindow = message == ZG_WM_COPYDATA ? wParam : 0,
               .sent = 1,
               .textSize = message == ZG_WM_SETTEXT && lParam
                               ? (uint32_t)textBytes((const void *)(intptr_t)lParam, wide)
                               : 0};
        InSend direct = {.outer = c->current};
        c->current = &direct;
        const zg_lresult value = callProc(w, &msg);
        c->current = direct.outer;
        if (result)
            *result = value;
        zgbus_set_last_error(ZG_ERROR_SUCCESS);
        return 1;
    }

    zgb_frame frame = {
        .type = ZGB_SEND, .message = message, .target = hwnd, .wParam = wParam, .lParam = lParam};
    const void *payload = NULL;
    size_t size = 0;
    if (message == ZG_WM_SETTEXT && lParam) {
        payload = (const void *)(intptr_t)lParam;
        size = textBytes(payload, wide);
        frame.lParam = 0;
    } else if (message == ZG_WM_COPYDATA) {
        const zg_copydata *data = (const zg_copydata *)(intptr_t)lParam;
        frame.from = wParam;
        frame.lParam = data ? (int64_t)data->dwData : 0;
        if (data && data->cbData && !data->lpData) {
            zgb_fail(ZG_ERROR_INVALID_PARAMETER, "WM_COPYDATA without its block");
            return 0;
        }
        payload = data ? data->lpData : NULL;
        size = data ? data->cbData : 0;
    }
    if (size > ZG_MAX_PAYLOAD) {
        zgb_fail(ZG_ERROR_INVALID_PARAMETER, "payload of %zu bytes above 64 KiB", size);
        return 0;
    }
    frame.payloadSize = (uint32_t)size;
    const int64_t deadline = nowMs() + timeoutMs;
    OutConn *o = transmit(c, hwnd, &frame, payload, deadline);
    if (!o)
        return 0;
    const int ok = waitReply(c, o, frame.seq, deadline, timeoutMs, result);
    outRelease(o);
    if (ok)
        zgbus_set_last_error(ZG_ERROR_SUCCESS);
    return ok;
}

int zgbus_send_message_timeout(zg_hwnd hwnd, uint32_t message, zg_wparam wParam, zg_lparam lParam,
                               uint32_t timeoutMs, zg_lresult *result)
{
    return sendMessage(hwnd, message, wParam, lParam, 0, timeoutMs, result);
}

int zgbus_send_message_timeout_w(zg_hwnd hwnd, uint32_t message, zg_wparam wParam, zg_lparam lParam,
                                 uint32_t timeoutMs, zg_lresult *result)
{
    return sendMessage(hwnd, message, wParam, lParam, 1, timeoutMs, result);
}

int zgbus_send_text(zg_hwnd hwnd, zg_wparam wParam, const char *text, uint32_t timeoutMs,
                    zg_lresult *result)
{
    return sendMessage(hwnd, ZG_WM_SETTEXT, wParam, (zg_lparam)(intptr_t)text, 0, timeoutMs,
                       result);
}

int zgbus_send_text_w(zg_hwnd hwnd, zg_wparam wParam, const uint16_t *text, uint32_t timeoutMs,
                      zg_lresult *result)
{
    return sendMessage(hwnd, ZG_WM_SETTEXT, wParam, (zg_lparam)(intptr_t)text, 1, timeoutMs,
                       result);
}

int zgbus_send_copydata(zg_hwnd hwnd, zg_hwnd from, uint64_t dwData, const void *data,
                        uint32_t size, uint32_t timeoutMs, zg_lresult *result)
{
    zg_copydata block = {.dwData = dwData, .cbData = size, .lpData = (void *)data};
    return sendMessage(hwnd, ZG_WM_COPYDATA, from, (zg_lparam)(intptr_t)&block, 0, timeoutMs,
                       result);
}

int zgbus_reply_message(zg_lresult result)
{
    Context *c = context(0);
    InSend *current = c ? c->current : NULL;
    if (!current || !current->conn || current->replied)
        return 0;
    current->replied = 1;
    writeReply(c, current->conn, current->seq, result);
    return 1;
}

/* ---- serving ---- */

static void armTimer(Context *c, int64_t deadline)
{
    if (c->timerDeadline >= 0 && c->timerDeadline <= deadline)
        return;
    c->timerDeadline = deadline;
    struct itimerspec when = {0};
    when.it_value.tv_sec = deadline / 1000;
    when.it_value.tv_nsec = (deadline % 1000) * 1000000;
    timerfd_settime(c->timerFd, TFD_TIMER_ABSTIME, &when, NULL);
}

/* Ends a pause of accepting that is due, and closes connections whose frame is overdue. */
static void onTimer(Context *c)
{
    uint64_t expirations;
    if (read(c->timerFd, &expirations, sizeof expirations) < 0 && errno != EAGAIN)
        zgb_log(2, "cannot read the frame timer: %s", strerror(errno));
    c->timerDeadline = -1;
    const int64_t now = nowMs();
    if (c->acceptResumeAt >= 0 && now >= c->acceptResumeAt) {
        c->acceptResumeAt = -1;
        updateAccepting(c);
    } else if (c->acceptResumeAt >= 0) {
        armTimer(c, c->acceptResumeAt);
    }
    for (InConn *k = c->conns, *next; k; k = next) {
        next = k->next;
        if (k->partialSince < 0)
            continue;
        if (now - k->partialSince < kFrameTimeoutMs) {
            armTimer(c, k->partialSince + kFrameTimeoutMs);
        } else {
            if (k->length == 0)
                logGated(&c->idleLog, 1,
                         "window %llu: closed a connection from pid %d: no frame within 1 s",
                         (unsigned long long)k->window, (int)k->peerPid);
            else
                logGated(&c->stallLog, 1,
                         "window %llu: dropped a frame from pid %d: not complete within 1 s",
                         (unsigned long long)k->window, (int)k->peerPid);
            inClose(c, k);
        }
    }
}

static int peerConnections(const Context *c, pid_t pid)
{
    int count = 0;
    for (const InConn *k = c->conns; k; k = k->next)
        count += k->peerPid == pid;
    return count;
}

/* Closes the connections that `pid` has already ended without a byte, as a liveness probe does,
 * so that they do not count against it. */
static void closeEnded(Context *c, pid_t pid)
{
    for (InConn *k = c->conns, *next; k; k = next) {
        next = k->next;
        char byte;
        if (k->peerPid == pid && k->length == 0 && !k->held
            && recv(k->fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            inClose(c, k);
    }
}

/* Takes the connections waiting on a window's socket while the context accepts. */
static void acceptConnections(Context *c, Window *w)
{
    while (c->accepting) {
        const int fd = accept4(w->listenFd, NULL, NULL, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN)
                return;
            const int outOfResources
                = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
            logGated(&c->acceptLog, 2, "window %llu: cannot accept: %s%s",
                     (unsigned long long)w->handle, strerror(errno),
                     outOfResources ? "; accepting pauses for 250 ms at a time" : "");
            if (outOfResources) {
                c->acceptResumeAt = nowMs() + kAcceptBackoffMs;
                armTimer(c, c->acceptResumeAt);
                updateAccepting(c);
            }
            return;
        }
        struct ucred peer;
        socklen_t length = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid()) {
            zgb_log(1, "window %llu: dropped a connection from uid %u (pid %d): another user",
                    (unsigned long long)w->handle, (unsigned)peer.uid, (int)peer.pid);
            close(fd);
            continue;
        }
        if (peerConnections(c, peer.pid) >= kMaxPeerConnections)
            closeEnded(c, peer.pid);
        if (peerConnections(c, peer.pid) >= kMaxPeerConnections) {
            logGated(&c->refuseLog, 1,
                     "window %llu: refused a connection from pid %d: it has %d open already",
                     (unsigned long long)w->handle, (int)peer.pid, kMaxPeerConnections);
            close(fd);
            continue;
        }
        InConn *k = calloc(1, sizeof *k);
        if (!k) {
            close(fd);
            continue;
        }
        k->refs = 1;
        k->fd = fd;
        k->id = c->nextId++;
        k->window = w->handle;
        k->peerPid = peer.pid;
        k->partialSince = nowMs(); /* its first frame is due within the frame time-out */
        struct epoll_event event = {.events = EPOLLIN, .data.u64 = TAG_CONN | k->id};
        if (epoll_ctl(c->epInner, EPOLL_CTL_ADD, fd, &event) != 0) {
            close(fd);
            free(k);
            continue;
        }
        k->next = c->conns;
        c->conns = k;
        ++c->connCount;
        armTimer(c, k->partialSince + kFrameTimeoutMs);
        if (c->connCount >= kMaxConnections) {
            logGated(&c->refuseLog, 1, "%d connections open: accepting again once one closes",
                     kMaxConnections);
            updateAccepting(c);
        }
    }
}

/* True when the connecting process owns `from`; remembered per connection. */
static int senderOwns(InConn *k, zg_hwnd from)
{
    for (int i = 0; i < kVerifiedCache; ++i)
        if (k->verified[i] == from)
            return 1;
    const uint32_t savedError = zgbus_get_last_error();
    const int32_t pid = zgbus_window_pid(from);
    zgbus_set_last_error(savedError);
    if (pid == 0 || pid != k->peerPid)
        return 0;
    k->verified[k->verifiedNext] = from;
    k->verifiedNext = (k->verifiedNext + 1) % kVerifiedCache;
    return 1;
}

/* Points a payload message's lParam at its text or block. */
static void attachPayload(zg_msg *msg, uint32_t size, unsigned char *payload, zg_copydata *block)
{
    if (msg->message == ZG_WM_SETTEXT) {
        msg->lParam = size ? (zg_lparam)(intptr_t)payload : 0;
        msg->textSize = size;
    } else if (msg->message == ZG_WM_COPYDATA) {
        block->cbData = size;
        block->lpData = size ? payload : NULL;
        msg->lParam = (zg_lparam)(intptr_t)block;
    }
}

static void dispatchSend(Context *c, InConn *k, uint32_t seq, const zg_msg *msg)
{
    InSend incoming = {.conn = k, .seq = seq, .outer = c->current};
    ++k->refs;
    c->current = &incoming;
    Window *w = findWindow(c, k->window);
    const zg_lresult result = w ? callProc(w, msg) : 0;
    c->current = incoming.outer;
    if (!incoming.replied)
        writeReply(c, k, seq, result);
    if (k->orphaned)
        inClose(c, k);
    inRelease(k);
}

/* True when the frame goes into the queue rather than straight to the window procedure. */
static int isQueued(const Context *c, const zgb_frame *frame)
{
    return frame->type == ZGB_POST || frame->message == ZG_WM_QUIT || c->waiting == 0;
}

/* Handles one complete frame for `w` (NULL: the window is being destroyed); takes the payload. */
static void handleFrame(Context *c, Window *w, InConn *k, const zgb_frame *frame,
                        unsigned char *payload)
{
    if (frame->from && !senderOwns(k, frame->from)) {
        zgb_log(1,
                "window %llu: dropped a frame from pid %d naming window %llu, which that "
                "process does not own",
                (unsigned long long)k->window, (int)k->peerPid, (unsigned long long)frame->from);
        free(payload);
        return;
    }
    zg_msg msg = {.hwnd = k->window,
                  .message = frame->message,
                  .wParam = frame->wParam,
                  .lParam = frame->lParam,
                  .time = tickCount(),
                  .senderPid = k->peerPid,
                  .senderWindow = frame->from,
                  .sent = frame->type == ZGB_SEND};
    if (frame->type == ZGB_POST || frame->message == ZG_WM_QUIT) {
        if (frame->type == ZGB_SEND)
            writeReply(c, k, frame->seq, 0);
        msg.sent = 0;
        enqueue(c, w, &msg);
        free(payload);
        return;
    }
    if (c->waiting == 0) {
        /* Behind the posts already queued, so that one sender's frames keep their order. */
        Pending *p = enqueue(c, w, &msg);
        if (!p) {
            free(payload);
            return;
        }
        ++k->refs;
        p->conn = k;
        p->seq = frame->seq;
        p->payload = payload;
        p->block.dwData = (uint64_t)frame->lParam;
        p->block.cbData = frame->payloadSize;
        return;
    }
    zg_copydata block = {.dwData = (uint64_t)frame->lParam};
    attachPayload(&msg, frame->payloadSize, payload, &block);
    dispatchSend(c, k, frame->seq, &msg);
    free(payload);
}

/* Tells the sender on `k` whether its frames are held; a peer that does not read what comes
 * back on its connection loses the connection. */
static void tellQueueState(Context *c, InConn *k, int full)
{
    const zgb_frame frame = {.type = ZGB_QUEUE_STATE, .target = k->window, .lParam = full};
    unsigned char header[ZGB_HEADER_SIZE];
    zgb_encode_header(&frame, header);
    size_t written = 0;
    if (writeFrame(k->fd, header, NULL, 0, nowMs(), 0, &written) != 0) {
        logGated(&c->queueLog, 1, "window %llu: closed the connection of pid %d: it reads nothing",
                 (unsigned long long)k->window, (int)k->peerPid);
        inClose(c, k);
    }
}

/* Stops reading `k` while its window's queue is full. */
static void hold(Context *c, Window *w, InConn *k)
{
    if (!w->holding)
        logGated(&c->queueLog, 1,
                 "window %llu: %d messages queued; holding its connections until half are served",
                 (unsigned long long)w->handle, ZG_MAX_QUEUED);
    w->holding = 1;
    k->held = 1;
    epoll_ctl(c->epInner, EPOLL_CTL_DEL, k->fd, NULL);
    tellQueueState(c, k, 1);
}

/* Once a holding window's queue is down to half, its held connections are read again. */
static void releaseHeld(Context *c, Window *w)
{
    if (!w->holding || w->queued > kResumeQueued)
        return;
    w->holding = 0;
    for (InConn *k = c->conns; k; k = k->next) {
        if (k->held && k->window == w->handle) {
            k->resume = 1;
            c->resumePending = 1;
        }
    }
}

/* Handles the complete frames in the buffer while their window has room for them. */
static void handleFrames(Context *c, InConn *k)
{
    ++k->refs;
    int completed = 0;
    while (k->fd >= 0 && k->length >= ZGB_HEADER_SIZE) {
        zgb_frame frame;
        const char *why = NULL;
        if (zgb_decode_header(k->buffer, &frame, &why) != 0 || frame.type >= ZGB_REPLY
            || frame.target != k->window) {
            zgb_log(1, "window %llu: dropped a frame from pid %d: %s",
                    (unsigned long long)k->window, (int)k->peerPid,
                    why                       ? why
                    : frame.type >= ZGB_REPLY ? "a reply where a message belongs"
                                              : "addressed to another window");
            inClose(c, k);
            break;
        }
        const size_t total = ZGB_HEADER_SIZE + frame.payloadSize;
        if (k->length < total)
            break;
        Window *w = findWindow(c, k->window);
        if (w && w->queued >= ZG_MAX_QUEUED && isQueued(c, &frame)) {
            hold(c, w, k);
            break;
        }
        unsigned char *payload = NULL;
        if (frame.payloadSize) {
            payload = malloc(frame.payloadSize + kTextPadding);
            if (!payload) {
                inClose(c, k);
                break;
            }
            memcpy(payload, k->buffer + ZGB_HEADER_SIZE, frame.payloadSize);
            memset(payload + frame.payloadSize, 0, kTextPadding);
        }
        /* Take the frame out before handling it: the handler may serve this connection. */
        memmove(k->buffer, k->buffer + total, k->length - total);
        k->length -= total;
        completed = 1;
        handleFrame(c, w, k, &frame, payload);
    }
    if (k->fd >= 0) {
        if (k->length == 0 || k->held) {
            k->partialSince = -1;
        } else if (completed || k->partialSince < 0) {
            k->partialSince = nowMs();
            armTimer(c, k->partialSince + kFrameTimeoutMs);
        }
    }
    inRelease(k);
}

static void readConnection(Context *c, InConn *k)
{
    if (k->capacity - k->length < 4096 && k->capacity < ZGB_HEADER_SIZE + ZG_MAX_PAYLOAD) {
        size_t capacity = k->capacity ? 2 * k->capacity : 4096;
        if (capacity > ZGB_HEADER_SIZE + ZG_MAX_PAYLOAD)
            capacity = ZGB_HEADER_SIZE + ZG_MAX_PAYLOAD;
        unsigned char *grown = realloc(k->buffer, capacity);
        if (!grown)
            return;
        k->buffer = grown;
        k->capacity = capacity;
    }
    const ssize_t got = read(k->fd, k->buffer + k->length, k->capacity - k->length);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        if (k->length)
            zgb_log(1, "window %llu: dropped a frame from pid %d: the connection closed mid-frame",
                    (unsigned long long)k->window, (int)k->peerPid);
        inClose(c, k);
        return;
    }
    k->length += (size_t)got;
    handleFrames(c, k);
}

/* Reads the held connections whose window has room again, first what waits in their buffers. */
static void resumeHeld(Context *c)
{
    if (!c->resumePending)
        return;
    c->resumePending = 0;
    /* Handling may close any connection: look for the next one afresh each time. */
    for (;;) {
        InConn *k = c->conns;
        while (k && !k->resume)
            k = k->next;
        if (!k)
            return;
        k->resume = 0;
        k->held = 0;
        ++k->refs;
        struct epoll_event event = {.events = EPOLLIN, .data.u64 = TAG_CONN | k->id};
        epoll_ctl(c->epInner, EPOLL_CTL_ADD, k->fd, &event);
        tellQueueState(c, k, 0);
        if (k->fd >= 0)
            handleFrames(c, k);
        inRelease(k);
    }
}

static void serve(Context *c)
{
    resumeHeld(c);
    for (int round = 0; round < kServeBatch; ++round) {
        struct epoll_event event;
        if (epoll_wait(c->epInner, &event, 1, 0) <= 0)
            return;
        const uint64_t tag = event.data.u64 & TAG_MASK;
        const uint64_t id = event.data.u64 & ~TAG_MASK;
        if (tag == TAG_TIMER) {
            onTimer(c);
        } else if (tag == TAG_LISTEN) {
            Window *w = windowById(c, id);
            if (w)
                acceptConnections(c, w);
        } else {
            for (InConn *k = c->conns; k; k = k->next) {
                if (k->id == id) {
                    readConnection(c, k);
                    break;
                }
            }
        }
    }
}

static Pending *dequeue(Context *c)
{
    Pending *p = c->head;
    if (!p)
        return NULL;
    c->head = p->next;
    if (!c->head) {
        c->tail = NULL;
        uint64_t count;
        if (read(c->eventFd, &count, sizeof count) < 0 && errno != EAGAIN)
            zgb_log(2, "cannot clear the queue signal: %s", strerror(errno));
    }
    Window *w = p->windowId ? windowById(c, p->windowId) : NULL;
    if (w) {
        --w->queued;
        releaseHeld(c, w);
    }
    return p;
}

static void freePending(Pending *p)
{
    if (p->conn)
        inRelease(p->conn);
    free(p->payload);
    free(p);
}

int zgbus_peek_message(zg_msg *msg)
{
    Context *c = context(0);
    if (!c)
        return 0;
    serve(c);
    Pending *p;
    while ((p = dequeue(c))) {
        if (!p->conn) {
            *msg = p->msg;
            freePending(p);
            return 1;
        }
        attachPayload(&p->msg, p->block.cbData, p->payload, &p->block);
        dispatchSend(c, p->conn, p->seq, &p->msg);
        freePending(p);
    }
    return 0;
}

int zgbus_get_message(zg_msg *msg, int timeoutMs)
{
    Context *c = context(1);
    if (!c)
        return -1;
    const int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
    for (;;) {
        if (zgbus_peek_message(msg))
            return msg->message == ZG_WM_QUIT ? 0 : 1;
        int wait = -1;
        if (deadline >= 0) {
            const int64_t remaining = deadline - nowMs();
            if (remaining <= 0) {
                zgb_fail(ZG_ERROR_TIMEOUT, "no message within %d ms", timeoutMs);
                return -1;
            }
            wait = (int)remaining;
        }
        struct pollfd p = {.fd = c->epOuter, .events = POLLIN};
        if (poll(&p, 1, wait) < 0 && errno == EINTR) {
            zgb_fail(ZG_ERROR_TIMEOUT, "interrupted by a signal");
            return -1;
        }
    }
}

zg_lresult zgbus_dispatch_message(const zg_msg *msg)
{
    Window *w = findWindow(context(0), msg->hwnd);
    if (!w || msg->message == ZG_WM_QUIT)
        return 0;
    return callProc(w, msg);
}

zg_lresult zgbus_def_window_proc(const zg_msg *msg)
{
    switch (msg->message) {
    case ZG_WM_SETTEXT:
        return 1;
    case ZG_WM_CLOSE:
        zgbus_destroy_window(msg->hwnd);
        return 0;
    case ZG_WM_SYSCOMMAND:
        if ((msg->wParam & 0xFFF0) == ZG_SC_CLOSE)
            zgbus_post_message(msg->hwnd, ZG_WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

int zgbus_thread_fd(void)
{
    Context *c = context(1);
    return c ? c->epOuter : -1;
}

/* ---- thread exit ---- */

static void destroyContext(void *pointer)
{
    Context *c = pointer;
    /* The key's value is cleared before this runs; keep it while the windows go. */
    pthread_setspecific(contextKey, c);
    while (c->windows)
        destroyWindow(c, c->windows);
    while (c->conns)
        inClose(c, c->conns);
    for (int i = 0; i < kOutCacheSize; ++i)
        if (c->out[i])
            outDiscard(c, c->out[i]);
    Pending *p;
    while ((p = dequeue(c)))
        freePending(p);
    close(c->epInner);
    close(c->epOuter);
    close(c->eventFd);
    close(c->timerFd);
    pthread_setspecific(contextKey, NULL);
    free(c);
}
