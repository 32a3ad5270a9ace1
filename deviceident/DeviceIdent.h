/* libDeviceIdent.so: one stable identifier of this machine for outside programs, the MD5 digest of
 * its primary network adapter's hardware address. Identifiers on Linux differ from those that
 * the same hardware gives on Windows.
 *
 * The library takes no locks: callers serialise their calls of vsk_get_udid and Vsk_MDString and
 * copy the text of Vsk_MDString before the next call of either. */
#ifndef DEVICEIDENT_H
#define DEVICEIDENT_H

#ifdef __cplusplus
extern "C" {
#endif

/* The device identifier: 32 uppercase hexadecimal digits. The caller owns the text: release with
 * free(). */
char *vsk_get_udid(void);

/* The constant text "udid". */
const char *Udid(void);

/* The MD5 digest of `text` (its terminating zero excluded) as 32 uppercase hexadecimal digits, in
 * a buffer of the library that the next call of Vsk_MDString or vsk_get_udid overwrites; not to
 * be freed. A null `text` digests as the empty text. */
const char *Vsk_MDString(const char *text);

/* `value`, unchanged. */
int pdid(int value);
int qdid(int value);

#ifdef __cplusplus
}
#endif

#endif
