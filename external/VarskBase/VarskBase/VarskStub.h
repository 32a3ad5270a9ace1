// Scripting of the account SDK stand-in, for tests. A script is one JSON object:
//
//   {"failInit": 1,                        the next n SdkMgr::init calls return false
//    "nullInstance": true,                 getInst returns null (until a script says false)
//    "results": {"init": [101], "login": [0, 2], "logout": [0]},
//                                          codes for the next operations, taken in order; they
//                                          bypass the account service ("login" 0 signs in with
//                                          "sauth")
//    "sauth": "{\"sdkuid\":\"u\"}",        the SAUTH_JSON of a scripted sign-in
//    "extendAnswers": ["{...}"],           answers for the next extendFunc calls, as they stand
//    "credentials": {"account": "a", "password": "p", "rememberAccount": true,
//                    "rememberPassword": true}}
//                                          the next login signs in with these at the service,
//                                          without a window; a refusal ends it with 2
//
// A program under test reads the same object from the file named by the environment variable
// VARSK_STUB_SCRIPT, at its first SdkMgr::init.
#pragma once

#define VARSK_STUB_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Adds the script's entries to what is queued. 0 on success, -1 when the text is not an object.
VARSK_STUB_API int varskStubScript(const char *json);

// What the SDK was asked, as compact JSON, valid until the next call:
// {"props": [[key, value], ...] in order (setPropInt values as numbers), "options": {key: value},
//  "calls": [operation names, in order], "uninitCount": n}
VARSK_STUB_API const char *varskStubRecord(void);

// Clears the record and every queued entry.
VARSK_STUB_API void varskStubReset(void);

#ifdef __cplusplus
}
#endif
