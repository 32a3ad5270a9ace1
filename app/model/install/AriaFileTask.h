// One file of an aria2 download job, as an owner hands it to the engine (copied by value).
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct AriaFileTask
{
    QByteArray url;  // download address; game 49's is signed just before it is sent
    QByteArray md5;  // expected MD5, hexadecimal
    QByteArray xxh;  // expected xxHash64, 16 hexadecimal digits; empty when the server gives none
    QByteArray path; // below the job's base folder, "/"-separated
    qint64 size = 0;
    // Files larger than this are not MD5-checked by aria2; 0 or less means no limit.
    qint64 maxVerifyMd5FileSize = -1;
    bool keyAsMd5 = true;       // the MD5 decision when keyAsMd5Fixed is set
    bool keyAsMd5Fixed = false; // keyAsMd5 decides instead of the size rule
};
