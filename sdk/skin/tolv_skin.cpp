#include "tolv_skin.h"

#include "tolv_skin_zip.h"

QByteArray EmbeddedSkinZip()
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(tolv_skin_zip),
                                   int(tolv_skin_zip_size));
}
