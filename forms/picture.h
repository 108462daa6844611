// Loading the pictures and the icon that the stored layout names.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace forms {

// A picture file read and checked whole when the form is built, whose pixels
// are decoded only when it is first drawn: most pictures never are.
// The content decides, not the name: a placeable metafile gives the bitmap
// it stretches, a BMP file its bitmap (both 24 bits, uncompressed), an icon
// file its first image.
class Picture {
public:
    Picture() = default; // no picture

    // A missing, unreadable or damaged file raises InvalidPicture, so that a
    // picture that will not load is reported when the form is built.
    static Picture Open(const QString& path);

    bool isNull() const { return !data_; }
    QString path() const;
    // In pixels, known without decoding.
    QSize size() const;
    bool isDecoded() const;
    // Decoded on the first call and kept. After Open's checks only a lack of
    // memory can make it fail: then it is null, and *error says why.
    QImage image(QString* error = nullptr) const;

private:
    struct Data;
    std::shared_ptr<Data> data_;
};

// The pixels of a picture file at once, for tests and tools.
QImage LoadPicture(const QString& path);

// The window icon.
QIcon LoadIcon(const QString& path);

} // namespace forms
