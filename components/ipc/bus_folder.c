/* The runtime folder, window records, the folder lock, process start times, frames and the
 * bus's failure texts and log. */
#define _GNU_SOURCE
#include "bus_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

/* ---- failure text and log ---- */

static _Thread_local uint32_t lastError;
/* Each thread has its own code and text, so a failure on one thread never overwrites what another
   is about to read. Text beyond 511 bytes is cut. */
static _Thread_local char failureText[512];

uint32_t zgbus_get_last_error(void)
{
    return lastError;
}

void zgbus_set_last_error(uint32_t error)
{
    /* Clears the text along with the code, so that an older failure's text cannot be read as
       belonging to the new code. */
    lastError = error;
    failureText[0] = '\0';
}

/* Hands out the thread's own buffer, not a copy: the next zgb_fail or zgbus_set_last_error on the
   same thread changes what the pointer shows. */
const char *zgbus_failure_text(void)
{
    return failureText;
}

void zgb_fail(uint32_t error, const char *format, ...)
{
    lastError = error;
    va_list args;
    va_start(args, format);
    vsnprintf(failureText, sizeof failureText, format, args);
    va_end(args);
}

static void logToStderr(int level, const char *text)
{
    static const char *const names[] = {"info", "warning", "error"};
    /* A level outside 0 to 2 is printed as "error" instead of indexing past the table; level 7,
       for instance, uses entry 2. */
    fprintf(stderr, "[bus] %s: %s\n", names[level < 0 || level > 2 ? 2 : level], text);
}

/* Atomic because one thread may replace the handler while others log. It is never null: the setter
   turns null into logToStderr. */
static _Atomic(zg_log_handler) logHandler = logToStderr;

void zgbus_set_log_handler(zg_log_handler handler)
{
    atomic_store(&logHandler, handler ? handler : logToStderr);
}

void zgb_log(int level, const char *format, ...)
{
    /* The message lives on this stack frame, so a handler that wants to keep it must copy it
       before returning. */
    char text[768];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    atomic_load (&logHandler)(level, text);
}

/* A null text is copied as an empty string. With a size of 0 nothing is written, not even the
   terminator. */
void zgb_copy_text(char *out, size_t size, const char *text)
{
    if (size == 0)
        return;
    size_t length = text ? strlen(text) : 0;
    /* Example with size 4 and the 4-byte text "abé": length drops to 3, text[3] is the second byte
       of "é", so it drops to 2, where a character begins, and the result is "ab". */
    if (length >= size) {
        length = size - 1;
        /* Back off continuation bytes so that no character is cut in half. */
        while (length > 0 && ((unsigned char)text[length] & 0xC0) == 0x80)
            --length;
    }
    if (length)
        memcpy(out, text, length);
    out[length] = '\0';
}

/* ---- runtime folder ---- */

/* The longest socket name below the folder: "/2147483647.sock". */
static const size_t kSocketNameRoom = 16;

/* Creates the parents from the top down by ending the string at each slash in turn: "/run/a/b"
   makes "/run", "/run/a" and then "/run/a/b". The path must be writable; it is whole again on
   return. */
static int makePath(char *path)
{
    for (char *p = path + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        /* The result is kept so that the slash can be put back before an early return; the failure
           text needs the full path. */
        const int made = mkdir(path, 0700);
        *p = '/';
        if (made != 0 && errno != EEXIST)
            return -1;
    }
    /* Anything that already exists under this name passes here; checkFolder decides whether it is
       usable. */
    return mkdir(path, 0700) == 0 || errno == EEXIST ? 0 : -1;
}

static int checkFolder(const char *path)
{
    struct stat st;
    /* lstat describes a link itself, not its target; with stat the symbolic link test below could
       never succeed. */
    if (lstat(path, &st) != 0) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "runtime folder %s cannot be used: %s", path,
                 strerror(errno));
        return -1;
    }
    if (S_ISLNK(st.st_mode)) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "runtime folder %s is a symbolic link", path);
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "runtime folder %s is not a folder", path);
        return -1;
    }
    if (st.st_uid != geteuid()) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "runtime folder %s belongs to uid %u, not to uid %u",
                 path, (unsigned)st.st_uid, (unsigned)geteuid());
        return -1;
    }
    /* Any permission bit for group or others refuses the folder: mode 0750 leaves 050 after the
       mask. */
    if (st.st_mode & 077) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT,
                 "runtime folder %s is open to group or others (mode %04o, must be 0700)", path,
                 (unsigned)(st.st_mode & 07777));
        return -1;
    }
    return 0;
}

/* Guards cachedKey and cachedFolder, which must change together. */
static pthread_mutex_t folderMutex = PTHREAD_MUTEX_INITIALIZER;
/* Both environment values, joined by a newline. The cached folder counts only while this text
   still matches the current environment. */
static char cachedKey[2 * PATH_MAX];
/* Sized like a socket address's path, since sockets are created below the folder. An empty string
   means that nothing is cached yet. */
static char cachedFolder[sizeof(((struct sockaddr_un *)0)->sun_path)];

/* Uses ZORVA_RUNTIME_DIR as it is, else a subfolder of XDG_RUNTIME_DIR, else a folder in /tmp
   named by the user id; an empty variable counts as unset. A cache hit returns the folder without
   creating or checking it again. On -1 the failure text is set. */
int zgbus_runtime_dir(char *out, size_t size)
{
    const char *zorva = getenv("ZORVA_RUNTIME_DIR");
    const char *xdg = getenv("XDG_RUNTIME_DIR");
    char key[sizeof cachedKey];
    snprintf(key, sizeof key, "%s\n%s", zorva ? zorva : "", xdg ? xdg : "");

    pthread_mutex_lock(&folderMutex);
    if (cachedFolder[0] && strcmp(key, cachedKey) == 0) {
        const int fits = strlen(cachedFolder) < size;
        if (fits)
            strcpy(out, cachedFolder);
        pthread_mutex_unlock(&folderMutex);
        if (!fits)
            zgb_fail(ZG_ERROR_INVALID_PARAMETER, "buffer too small for the runtime folder");
        return fits ? 0 : -1;
    }
    /* The lock is not held during the file system work. Two threads may both get this far;
       makePath accepts folders that exist, and the later one simply rewrites the cache. */
    pthread_mutex_unlock(&folderMutex);

    char path[PATH_MAX];
    if (zorva && *zorva)
        snprintf(path, sizeof path, "%s", zorva);
    else if (xdg && *xdg)
        snprintf(path, sizeof path, "%s/zorvagames", xdg);
    else
        snprintf(path, sizeof path, "/tmp/zorvagames-%u", (unsigned)geteuid());
    size_t length = strlen(path);
    /* Trailing slashes go, so "/run/x//" becomes "/run/x"; stopping at length 1 keeps a bare "/"
       from turning empty. */
    while (length > 1 && path[length - 1] == '/')
        path[--length] = '\0';

    if (path[0] != '/') {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "runtime folder %s is not an absolute path", path);
        return -1;
    }
    /* Leaves room for the longest socket name and its terminator. With Linux's 108-byte sun_path,
       91 bytes pass (91 + 16 = 107) and 92 are refused. */
    if (length + kSocketNameRoom >= sizeof cachedFolder) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT,
                 "runtime folder %s is too long for a socket address (%zu bytes, at most %zu)",
                 path, length, sizeof cachedFolder - kSocketNameRoom - 1);
        return -1;
    }
    if (makePath(path) != 0 && errno != EEXIST) {
        zgb_fail(ZG_ERROR_BAD_ENVIRONMENT, "runtime folder %s cannot be created: %s", path,
                 strerror(errno));
        return -1;
    }
    if (checkFolder(path) != 0)
        return -1;
    if (length >= size) {
        zgb_fail(ZG_ERROR_INVALID_PARAMETER, "buffer too small for the runtime folder");
        return -1;
    }
    strcpy(out, path);

    /* Only a folder that passed every check is cached. The length test above also ensures that the
       path fits cachedFolder. */
    pthread_mutex_lock(&folderMutex);
    strcpy(cachedKey, key);
    strcpy(cachedFolder, path);
    pthread_mutex_unlock(&folderMutex);
    return 0;
}

/* ---- records ---- */

enum { kRecordHeader = 80, kRecordMax = kRecordHeader + ZG_MAX_CLASS + ZG_MAX_TITLE };
static const char kRecordMagic[4] = {'Z', 'G', 'W', '1'};

/* Stores the low byte first by shifting, so the bytes are the same on any host: 0x01020304 becomes
   04 03 02 01. */
static void put32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)(v >> (8 * i));
}

static void put64(unsigned char *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = (unsigned char)(v >> (8 * i));
}

/* Starts from the last byte, the highest one, to undo put32. */
static uint32_t get32(const unsigned char *p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

static uint64_t get64(const unsigned char *p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void zgb_socket_path(const char *dir, zg_hwnd handle, char *out, size_t size)
{
    snprintf(out, size, "%s/%llu.sock", dir, (unsigned long long)handle);
}

void zgb_record_path(const char *dir, zg_hwnd handle, char *out, size_t size)
{
    snprintf(out, size, "%s/%llu.win", dir, (unsigned long long)handle);
}

/* Lays the record out as a fixed 80-byte header followed by the class name and title without
   terminators. Offsets must agree with zgb_record_read_at. Both strings must be terminated within
   their arrays, which bounds them to the buffer. */
int zgb_record_write(const char *dir, const zgb_record *r)
{
    unsigned char buffer[kRecordMax];
    const uint32_t classLength = (uint32_t)strlen(r->className);
    const uint32_t titleLength = (uint32_t)strlen(r->title);
    memcpy(buffer, kRecordMagic, 4);
    /* zgb_record_read_at refuses a record with any other value here. */
    put32(buffer + 4, 1);
    put64(buffer + 8, r->handle);
    put32(buffer + 16, (uint32_t)r->kind);
    put32(buffer + 20, (uint32_t)r->visible);
    put64(buffer + 24, r->parent);
    put32(buffer + 32, (uint32_t)r->pid);
    /* Filler that is not read back; it places the 64-bit start time at offset 40. */
    put32(buffer + 36, 0);
    put64(buffer + 40, r->startTime);
    put64(buffer + 48, r->seq);
    put32(buffer + 56, (uint32_t)r->rect.left);
    put32(buffer + 60, (uint32_t)r->rect.top);
    put32(buffer + 64, (uint32_t)r->rect.right);
    put32(buffer + 68, (uint32_t)r->rect.bottom);
    put32(buffer + 72, classLength);
    put32(buffer + 76, titleLength);
    memcpy(buffer + kRecordHeader, r->className, classLength);
    memcpy(buffer + kRecordHeader + classLength, r->title, titleLength);
    /* A class name of 4 bytes and a title of 5 give 80 + 4 + 5 = 89. */
    const size_t total = kRecordHeader + classLength + titleLength;

    char temporary[PATH_MAX];
    char final[PATH_MAX];
    /* Handle, process and thread in the name keep concurrent writers off each other's temporary
       file. It lies in the same folder because rename cannot cross file systems. */
    snprintf(temporary, sizeof temporary, "%s/.tmp-%llu-%d-%d", dir, (unsigned long long)r->handle,
             (int)getpid(), (int)gettid());
    zgb_record_path(dir, r->handle, final, sizeof final);
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    const ssize_t written = write(fd, buffer, total);
    close(fd);
    /* A short write counts as failure, and the previous record then stays in place. After a
       successful rename, readers find the complete new record, never a half-written one. */
    if (written != (ssize_t)total || rename(temporary, final) != 0) {
        unlink(temporary);
        return -1;
    }
    return 0;
}

int zgb_record_read_at(int dirFd, const char *name, zgb_record *r)
{
    const int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    /* One byte more than the largest record, so that an overlong file yields a length that cannot
       match the sum checked below. */
    unsigned char buffer[kRecordMax + 1];
    const ssize_t length = read(fd, buffer, sizeof buffer);
    close(fd);
    /* The signed comparison also catches a failed read, which returns -1. */
    if (length < kRecordHeader || memcmp(buffer, kRecordMagic, 4) != 0 || get32(buffer + 4) != 1)
        return -1;
    const uint32_t classLength = get32(buffer + 72);
    const uint32_t titleLength = get32(buffer + 76);
    /* The limits are tested before the sum, so it cannot wrap, and they bound both copies below. */
    if (classLength > ZG_MAX_CLASS || titleLength > ZG_MAX_TITLE
        || (size_t)length != kRecordHeader + classLength + titleLength)
        return -1;
    r->handle = get64(buffer + 8);
    r->kind = (int)get32(buffer + 16);
    r->visible = (int)get32(buffer + 20);
    r->parent = get64(buffer + 24);
    r->pid = (int32_t)get32(buffer + 32);
    r->startTime = get64(buffer + 40);
    r->seq = get64(buffer + 48);
    r->rect.left = (int32_t)get32(buffer + 56);
    r->rect.top = (int32_t)get32(buffer + 60);
    r->rect.right = (int32_t)get32(buffer + 64);
    r->rect.bottom = (int32_t)get32(buffer + 68);
    memcpy(r->className, buffer + kRecordHeader, classLength);
    r->className[classLength] = '\0';
    memcpy(r->title, buffer + kRecordHeader + classLength, titleLength);
    r->title[titleLength] = '\0';
    return 0;
}

int zgb_record_read(const char *dir, zg_hwnd handle, zgb_record *r)
{
    char name[32];
    snprintf(name, sizeof name, "%llu.win", (unsigned long long)handle);
    const int dirFd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return -1;
    const int result = zgb_record_read_at(dirFd, name, r);
    close(dirFd);
    /* The handle stored inside must match the file name. The record may already be filled in when
       this returns -1. */
    return result == 0 && r->handle == handle ? 0 : -1;
}

/* Only A to Z are folded; bytes above 127 are hashed unchanged. Different names can share a hash,
   so an index entry alone does not prove a window's class. */
uint32_t zgb_class_hash(const char *className)
{
    /* FNV-1a over the ASCII-lowercased name: class names compare without regard to case. */
    uint32_t hash = 2166136261u;
    for (const unsigned char *p = (const unsigned char *)className; *p; ++p) {
        const unsigned char c = *p >= 'A' && *p <= 'Z' ? (unsigned char)(*p + 'a' - 'A') : *p;
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

/* The hash is padded to eight hex digits: kind 1 with hash 0xab gives "k1-000000ab". */
void zgb_index_folder(const char *dir, int kind, uint32_t classHash, char *out, size_t size)
{
    snprintf(out, size, "%s/k%d-%08x", dir, kind, classHash);
}

int zgb_index_create(const char *dir, int kind, uint32_t classHash, zg_hwnd handle)
{
    char path[PATH_MAX];
    zgb_index_folder(dir, kind, classHash, path, sizeof path);
    /* Windows of the same kind and class hash share this folder, so finding it there is normal. */
    if (mkdir(path, 0700) != 0 && errno != EEXIST)
        return -1;
    const size_t length = strlen(path);
    snprintf(path + length, sizeof path - length, "/%llu", (unsigned long long)handle);
    /* Without O_EXCL an entry that already exists counts as success. */
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    close(fd);
    return 0;
}

/* Kind and hash must be those the index entry was created with, or that entry stays behind.
   Results of unlink are ignored, so one missing file does not keep the others from being removed.
   The index folder itself remains. */
void zgb_remove_files(const char *dir, zg_hwnd handle, int kind, uint32_t classHash)
{
    char path[PATH_MAX];
    zgb_record_path(dir, handle, path, sizeof path);
    unlink(path);
    zgb_index_folder(dir, kind, classHash, path, sizeof path);
    const size_t length = strlen(path);
    snprintf(path + length, sizeof path - length, "/%llu", (unsigned long long)handle);
    unlink(path);
    zgb_socket_path(dir, handle, path, sizeof path);
    unlink(path);
}

/* ---- folder lock ---- */

int zgb_lock(const char *dir)
{
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s/.lock", dir);
    /* Opened for reading and writing because zgb_next_seq uses the same descriptor, and without
       O_TRUNC because the file holds the counter. */
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    /* Waits until the lock is free; a signal that interrupts the wait only starts it again. */
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

/* The caller must hold the folder lock, or two callers could read the same number. A new, empty
   lock file counts as 0, so the first number is 1. */
uint64_t zgb_next_seq(int lockFd)
{
    unsigned char bytes[8] = {0};
    const ssize_t got = pread(lockFd, bytes, sizeof bytes, 0);
    const uint64_t next = (got == (ssize_t)sizeof bytes ? get64(bytes) : 0) + 1;
    put64(bytes, next);
    if (pwrite(lockFd, bytes, sizeof bytes, 0) != (ssize_t)sizeof bytes)
        zgb_log(1, "cannot store the window counter: %s", strerror(errno));
    return next;
}

void zgb_unlock(int lockFd)
{
    /* A negative descriptor is ignored, so the result of a failed zgb_lock may be passed in. */
    if (lockFd >= 0)
        close(lockFd); /* closing the only descriptor releases the flock */
}

/* ---- processes ---- */

uint64_t zgb_process_start_time(pid_t pid)
{
    if (pid <= 0)
        return 0;
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[1024];
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    /* The command name may hold anything; the fields after it start behind the last ')'. */
    const char *p = strrchr(text, ')');
    if (!p || p[1] != ' ')
        return 0;
    p += 2;
    /* Zombie and dead processes still have an entry in /proc but count as gone. */
    if (*p == 'Z' || *p == 'X')
        return 0;
    /* Field 3 is the state; the start time is field 22. */
    for (int field = 3; field < 22; ++field) {
        /* Each round steps past one space; 19 rounds lead from field 3 to field 22. */
        p = strchr(p, ' ');
        if (!p)
            return 0;
        ++p;
    }
    return strtoull(p, NULL, 10);
}

/* ---- frames ---- */

static const char kFrameMagic[4] = {'Z', 'G', 'B', '1'};

/* The bytes written as zero must stay zero, as zgb_decode_header refuses a frame that sets them. */
void zgb_encode_header(const zgb_frame *f, unsigned char out[ZGB_HEADER_SIZE])
{
    memcpy(out, kFrameMagic, 4);
    out[4] = f->type;
    out[5] = 0;
    out[6] = 0;
    out[7] = 0;
    put32(out + 8, f->seq);
    put32(out + 12, f->message);
    put64(out + 16, f->target);
    put64(out + 24, f->from);
    put64(out + 32, f->wParam);
    put64(out + 40, (uint64_t)f->lParam);
    put32(out + 48, f->payloadSize);
    put32(out + 52, 0);
}

/* Bad magic leaves the frame untouched, but later faults are found after it has been filled in, so
   its fields count only when the result is 0. */
int zgb_decode_header(const unsigned char in[ZGB_HEADER_SIZE], zgb_frame *f, const char **why)
{
    if (memcmp(in, kFrameMagic, 4) != 0) {
        *why = "bad magic";
        return -1;
    }
    f->type = in[4];
    f->seq = get32(in + 8);
    f->message = get32(in + 12);
    f->target = get64(in + 16);
    f->from = get64(in + 24);
    f->wParam = get64(in + 32);
    f->lParam = (int64_t)get64(in + 40);
    f->payloadSize = get32(in + 48);
    if (in[5] || in[6] || in[7] || get32(in + 52)) {
        *why = "reserved bytes set";
        return -1;
    }
    /* Relies on the frame types being consecutive, from 1 to 4; a type added after the last one
       must move this upper bound. */
    if (f->type < ZGB_POST || f->type > ZGB_QUEUE_STATE) {
        *why = "unknown frame type";
        return -1;
    }
    if (f->payloadSize > ZG_MAX_PAYLOAD) {
        *why = "payload above 64 KiB";
        return -1;
    }
    const int payloadMessage = f->message == ZG_WM_SETTEXT || f->message == ZG_WM_COPYDATA;
    /* A length of 0 passes for any message; a payload needs both a send and one of the two
       messages. */
    if (f->payloadSize && (f->type != ZGB_SEND || !payloadMessage)) {
        *why = "payload on a message that carries none";
        return -1;
    }
    /* A post with a payload has already failed above, so this catches the two messages posted with
       length 0. */
    if (f->type == ZGB_POST && payloadMessage) {
        *why = "posted pointer message";
        return -1;
    }
    return 0;
}
