#include "forms/picture.h"

#include "forms/metafile.h"
#include "forms/runtime_error.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <cstdlib>

namespace forms {
namespace {

[[noreturn]] void RaiseInvalid(const QString& path, const QString& reason)
{
    Raise(ErrorKind::InvalidPicture, (path + QStringLiteral(": ") + reason).toStdString());
}

bool IsPlaceableMetafile(const QByteArray& data)
{
    static const char kKey[] = {'\xD7', '\xCD', '\xC6', '\x9A'};
    return data.startsWith(QByteArray::fromRawData(kKey, sizeof kKey));
}

// Qt's BMP reader hands back a partly black image for a file that ends
// early; an uncompressed bitmap whose pixels do not all fit is refused here.
QString MissingBitmapPixels(const QByteArray& data)
{
    if (!data.startsWith("BM") || data.size() < 14 + 40)
        return {};
    const char* p = data.constData();
    const qint64 pixelsOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    if (headerSize < 40)
        return {};
    const qint64 width = qFromLittleEndian<qint32>(p + 18);
    const qint64 height = std::llabs(qint64(qFromLittleEndian<qint32>(p + 22)));
    const qint64 bitCount = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    if (compression != 0 || width <= 0 || bitCount > 32)
        return {};
    constexpr qint64 kMaxDimension = 1 << 24; // keeps the product below in range
    if (width > kMaxDimension || height > kMaxDimension)
        return QStringLiteral("the bitmap claims an absurd size of %1 by %2 pixels").arg(width).arg(height);
    const qint64 needed = pixelsOffset + (width * bitCount + 31) / 32 * 4 * height;
    if (needed <= data.size())
        return {};
    return QStringLiteral("the bitmap needs %1 bytes but the file has %2").arg(needed).arg(data.size());
}

} // namespace

QImage LoadPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseInvalid(path, file.errorString());
    const QByteArray data = file.readAll();
    if (data.isEmpty())
        RaiseInvalid(path, QStringLiteral("the file is empty"));

    if (IsPlaceableMetafile(data)) {
        QString error;
        QImage image = ReadPlaceableMetafile(data, &error);
        if (image.isNull())
            RaiseInvalid(path, error);
        return image;
    }

    const QString missing = MissingBitmapPixels(data);
    if (!missing.isEmpty())
        RaiseInvalid(path, missing);

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        RaiseInvalid(path, reader.errorString());
    return image;
}

QIcon LoadIcon(const QString& path)
{
    return QIcon(QPixmap::fromImage(LoadPicture(path)));
}

} // namespace forms
