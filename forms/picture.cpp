/*
 * Tells a picture's kind by its leading bytes, checks it at once and puts off decoding a bitmap
 * until its pixels are asked for. Open raises on content it cannot accept; otherwise it keeps the
 * bytes and the DibLayout that image() later hands to DecodeDib. Icons are decoded in Open
 * instead, and their bytes dropped. Copies of a Picture share one Data, so a decode through one
 * copy serves the others. LoadPicture and LoadIcon do both steps in one call and raise if no image
 * results.
 */
#include "forms/picture.h"

#include "forms/bitmap.h"
#include "forms/metafile.h"
#include "forms/runtime_error.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

namespace forms {
namespace {

[[noreturn]] void RaiseInvalid(const QString& path, const QString& reason)
{
    Raise(ErrorKind::InvalidPicture, (path + QStringLiteral(": ") + reason).toStdString());
}

bool IsPlaceableMetafile(const QByteArray& data)
{
    // The key 0x9AC6CDD7 as it lies in the file, low byte first. The array has no terminating
    // null, so sizeof gives exactly the 4 bytes to compare.
    static const char kKey[] = {'\xD7', '\xCD', '\xC6', '\x9A'};
    return data.startsWith(QByteArray::fromRawData(kKey, sizeof kKey));
}

// An embedded picture is read where the program holds it, without a copy;
// only the pages that are looked at are ever loaded.
QByteArray ReadFile(const QString& path)
{
    // A compressed resource cannot be used in place; it falls through to QFile, which unpacks it.
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource resource(path);
        if (resource.isValid() && resource.data() && resource.compressionAlgorithm() == QResource::NoCompression)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseInvalid(path, file.errorString());
    return file.readAll();
}

} // namespace

struct Picture::Data {
    QString path;
    QByteArray bytes;
    DibLayout layout;
    // Mutable because the const image() fills them in. With decoded and failed both false, no
    // decode has been tried; they are not both true.
    mutable QImage image;
    mutable bool decoded = false;
    mutable bool failed = false; // tried once, not again at every paint
};

Picture Picture::Open(const QString& path)
{
    auto data = std::make_shared<Data>();
    data->path = path;
    data->bytes = ReadFile(path);
    const QByteArray& bytes = data->bytes;
    if (bytes.isEmpty())
        RaiseInvalid(path, QStringLiteral("the file is empty"));

    QString error;
    std::optional<DibLayout> layout;
    if (IsPlaceableMetafile(bytes)) {
        layout = CheckPlaceableMetafile(bytes, &error);
    } else if (bytes.startsWith("BM")) {
        layout = CheckBmpFile(bytes, &error);
    } else if (IsIconFile(bytes)) {
        // Small enough to decode as it is read.
        data->image = ReadIcon(bytes, &error);
        if (data->image.isNull())
            RaiseInvalid(path, error);
        // Makes image() return this picture as it is, without trying to decode the bytes cleared
        // below. The layout then serves size().
        data->decoded = true;
        data->layout.width = data->image.width();
        data->layout.height = data->image.height();
        data->bytes.clear();
    } else {
        RaiseInvalid(path, QStringLiteral("neither a placeable metafile, a BMP file nor an icon file"));
    }
    if (!data->decoded) {
        if (!layout)
            RaiseInvalid(path, error);
        data->layout = *layout;
    }
    Picture picture;
    picture.data_ = std::move(data);
    return picture;
}

QString Picture::path() const
{
    return data_ ? data_->path : QString();
}

// Without a picture this is the invalid QSize, -1 by -1, not 0 by 0.
QSize Picture::size() const
{
    return data_ ? QSize(data_->layout.width, data_->layout.height) : QSize();
}

bool Picture::isDecoded() const
{
    return data_ && data_->decoded;
}

QImage Picture::image(QString* error) const
{
    if (!data_)
        return {};
    if (!data_->decoded && !data_->failed) {
        data_->image = DecodeDib(data_->bytes, data_->layout);
        data_->decoded = !data_->image.isNull();
        data_->failed = !data_->decoded;
    }
    // The failure is remembered but not its text, so the message is built again on each later
    // call.
    if (!data_->decoded && error)
        *error = QStringLiteral("no memory for its %1 by %2 pixels, or more than an image may take (%3 MB)")
                     .arg(data_->layout.width)
                     .arg(data_->layout.height)
                     .arg(QImageReader::allocationLimit());
    return data_->image;
}

QImage LoadPicture(const QString& path)
{
    QString error;
    QImage image = Picture::Open(path).image(&error);
    if (image.isNull())
        RaiseInvalid(path, error);
    return image;
}

QIcon LoadIcon(const QString& path)
{
    // QPixmap needs the QGuiApplication to exist already.
    return QIcon(QPixmap::fromImage(LoadPicture(path)));
}

} // namespace forms
