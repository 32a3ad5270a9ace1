/* Inside the bus: the frame on the wire, the window records in the runtime folder, the folder
 * lock and the process facts the liveness test uses. */
#ifndef ZGBUS_INTERNAL_H
#define ZGBUS_INTERNAL_H

#include "zgbus.h"

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A frame: a 56-byte header, all integers little-endian, then the payload.
 *   0 magic "ZGB1"   4 type   5 flags (0)   6 reserved (0)   8 sequence number
 *  12 message   16 target window   24 sending window   32 wParam
 *  40 lParam (a post; a WM_COPYDATA's dwData) or the result (a reply)
 *  48 payload length   52 reserved (0)
 * A post carries no payload; a send carries one only for WM_SETTEXT and WM_COPYDATA; a reply
 * travels back on the connection of its send, with the send's sequence number. A queue state
 * also travels back, with sequence number 0: lParam 1 when the window's queue is full and the
 * receiver holds this connection's frames, 0 when it reads them again. */
enum { ZGB_HEADER_SIZE = 56 };
enum { ZGB_POST = 1, ZGB_SEND = 2, ZGB_REPLY = 3, ZGB_QUEUE_STATE = 4 };

typedef struct zgb_frame
{
    uint8_t type;
    uint32_t seq;
    uint32_t message;
    zg_hwnd target;
    zg_hwnd from;
    zg_wparam wParam;
    int64_t lParam;
    uint32_t payloadSize;
} zgb_frame;

void zgb_encode_header(const zgb_frame *frame, unsigned char out[ZGB_HEADER_SIZE]);
/* 0 when the header is well formed (magic, type, reserved fields, payload rules and size);
 * otherwise -1 with the fault in `why`. */
int zgb_decode_header(const unsigned char in[ZGB_HEADER_SIZE], zgb_frame *frame, const char **why);

/* A window's record, beside its socket "<handle>.sock" as "<handle>.win". */
typedef struct zgb_record
{
    zg_hwnd handle;
    int kind;
    zg_hwnd parent;
    int32_t pid;
    uint64_t startTime; /* the process's start time in clock ticks after boot */
    uint64_t seq;       /* creation order in the folder */
    int visible;
    zg_rect rect;
    char className[ZG_MAX_CLASS + 1];
    char title[ZG_MAX_TITLE + 1];
} zgb_record;

/* Writes the record atomically (a temporary file renamed over the record). */
int zgb_record_write(const char *dir, const zgb_record *record);
/* Reads the record of `handle`; -1 when it is missing or damaged. */
int zgb_record_read(const char *dir, zg_hwnd handle, zgb_record *record);
int zgb_record_read_at(int dirFd, const char *name, zgb_record *record);
void zgb_socket_path(const char *dir, zg_hwnd handle, char *out, size_t size);
void zgb_record_path(const char *dir, zg_hwnd handle, char *out, size_t size);
/* A window's entry in the class index: an empty file named by its handle in the folder
 * "k<kind>-<class hash>", so that a look-up by class reads only the records of that class. */
uint32_t zgb_class_hash(const char *className);
void zgb_index_folder(const char *dir, int kind, uint32_t classHash, char *out, size_t size);
int zgb_index_create(const char *dir, int kind, uint32_t classHash, zg_hwnd handle);
/* Removes a window's record, index entry and socket. */
void zgb_remove_files(const char *dir, zg_hwnd handle, int kind, uint32_t classHash);

/* The folder lock held by registration and clean-up: the lock file's descriptor, -1 on failure.
 * The lock file also keeps the creation counter. */
int zgb_lock(const char *dir);
uint64_t zgb_next_seq(int lockFd);
void zgb_unlock(int lockFd);

/* The start time of a live process (not a zombie), 0 when there is none. */
uint64_t zgb_process_start_time(pid_t pid);

/* The bus's thread-local failure text and the log. */
void zgb_fail(uint32_t error, const char *format, ...) __attribute__((format(printf, 2, 3)));
void zgb_log(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));

/* Copies `text` into `out` (capacity `size`), cut at a UTF-8 character boundary. */
void zgb_copy_text(char *out, size_t size, const char *text);

#ifdef __cplusplus
}
#endif

#endif
