/*
 * Builds a whole PNG in memory and writes it in one call. writePlainPng turns the image into 8-bit
 * RGB or RGBA rows, puts a filter byte of 0 before each row, and packs the rows into zlib stored
 * blocks with no compression. It then lays down the signature and the IHDR, IDAT and IEND chunks
 * through appendChunk, which frames each chunk with appendBigEndian.
 */
#include "plain_png.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    appendBigEndian(out, static_cast<quint32>(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    out.append(typed);
    // The CRC covers the type and the data but not the length, so the type and data are first
    // joined in `typed`.
    appendBigEndian(out, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()),
                                                     static_cast<uInt>(typed.size()))));
}

} // namespace

bool writePlainPng(const QImage &image, const QString &path)
{
    const bool alpha = image.hasAlphaChannel();
    // RGBA8888 and RGB888 keep their bytes in R, G, B(, A) order without premultiplication, which
    // is the order PNG rows take.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int rowBytes = pixels.width() * (alpha ? 4 : 3);

    QByteArray rows;
    // Each row has one filter byte more than its pixels: 10 pixels wide with alpha gives 41 bytes
    // a row.
    rows.reserve((rowBytes + 1) * pixels.height());
    for (int y = 0; y < pixels.height(); ++y) {
        rows.append('\0'); // filter type None
        rows.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes);
    }
    // compressBound gives the largest output zlib may need; stored blocks add framing, so the
    // output is larger than `rows`.
    QByteArray stored(static_cast<qsizetype>(compressBound(static_cast<uLong>(rows.size()))), '\0');
    uLongf storedSize = static_cast<uLongf>(stored.size());
    if (compress2(reinterpret_cast<Bytef *>(stored.data()), &storedSize, reinterpret_cast<const Bytef *>(rows.constData()),
                  static_cast<uLong>(rows.size()), Z_NO_COMPRESSION) != Z_OK)
        return false;
    // compress2 wrote `storedSize` bytes; the rest of the buffer is dropped.
    stored.truncate(static_cast<qsizetype>(storedSize));

    QByteArray header;
    appendBigEndian(header, static_cast<quint32>(pixels.width()));
    appendBigEndian(header, static_cast<quint32>(pixels.height()));
    header.append(char(8));               // bits per channel
    header.append(char(alpha ? 6 : 2));   // colour type: RGBA or RGB
    header.append(3, '\0');               // deflate, adaptive filtering method, no interlace

    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", stored);
    appendChunk(file, "IEND", QByteArray());

    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size() && out.flush();
}
