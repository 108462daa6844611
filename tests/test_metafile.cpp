// The placeable-metafile reader and the picture loader: well-formed metafiles
// of every shape the reader accepts, a table of broken ones that must all be
// refused with a reason, and mangled copies of a real picture that must never
// crash it.
#include "test_support.h"

#include "forms/metafile.h"
#include "forms/picture.h"
#include "forms/runtime_error.h"

#include <QImage>
#include <QObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <vector>

using support::RaisedError;
using support::ReadFile;
using support::WriteFile;

namespace {

// Appends the low byte first whatever the byte order of the host, so 0x0F43 is written as 43 0F.
void PutU16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

// Writes the low word and then the high word, which with PutU16 gives full little-endian order:
// 0x9AC6CDD7 becomes D7 CD C6 9A.
void PutU32(QByteArray& out, quint32 v)
{
    PutU16(out, quint16(v & 0xFFFF));
    PutU16(out, quint16(v >> 16));
}

// Both setters overwrite in place and never grow the array, so the whole field must lie inside it.
// The non-const data() detaches, so patching a copy of a shared array leaves the original as it
// was.
void SetU16(QByteArray& data, int offset, quint16 v) { qToLittleEndian(v, data.data() + offset); }
void SetU32(QByteArray& data, int offset, quint32 v) { qToLittleEndian(v, data.data() + offset); }

// A small bitmap with a different colour in every pixel, so that a swapped
// channel, a flipped row order or a lost padding byte all show.
QImage Pattern(int width, int height)
{
    // The channel formulas stay within 0 to 255 for the sizes used here, 3 by 2 and 5 by 3. Pixel
    // (2, 1), for instance, is (90, 70, 120).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 + 40 * x, 20 + 50 * y, 200 - 30 * x - 20 * y));
    return image;
}

// Each option changes how the bytes are laid out but not the picture, so a test can expect the
// source image back unchanged.
struct DibOptions {
    bool topDown = false;
    quint32 paletteEntries = 0; // a colour table the reader must step over
    // Must be at least 40, the bytes that Dib() writes in any case; 124 adds 84 zero bytes after
    // them.
    quint32 headerSize = 40;
};

// Writes header, colour table and pixel rows in that order. The broken-file rows patch this header
// by offset: width at 4, height at 8, planes at 12, bits per pixel at 14, compression at 16,
// colour count at 32. A 3 by 2 image takes 40 + 2 * 12 = 64 bytes.
QByteArray Dib(const QImage& image, const DibOptions& options = {})
{
    // Rows are padded to a multiple of four bytes: 3 pixels are 9 bytes and take 12, 5 pixels are
    // 15 bytes and take 16.
    const int stride = (image.width() * 3 + 3) / 4 * 4;
    QByteArray out;
    PutU32(out, options.headerSize);
    PutU32(out, quint32(image.width()));
    // A negative height marks rows stored from the top down; the cast keeps its two's complement
    // bits.
    PutU32(out, quint32(options.topDown ? -image.height() : image.height()));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, quint32(stride * image.height()));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, options.paletteEntries);
    PutU32(out, 0);
    out.append(QByteArray(int(options.headerSize) - 40, '\0'));
    // The entries are not zero, and three of them fill 12 bytes, exactly one row of a 3 pixel wide
    // image. A reader that took the table for pixels would therefore return visibly wrong rows.
    for (quint32 i = 0; i < options.paletteEntries; ++i)
        PutU32(out, 0x00ABCDEF);
    for (int row = 0; row < image.height(); ++row) {
        // In the usual bottom-up order the first stored row is the lowest one: with height 2, row
        // 0 holds y = 1.
        const int y = options.topDown ? row : image.height() - 1 - row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A 24-bit DIB stores blue, green, red, the reverse of the order in the name RGB.
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
        }
        out.append(QByteArray(stride - image.width() * 3, '\0'));
    }
    return out;
}

// The size counts 16-bit words and includes the record's own three words of size and function, so
// a record without fields has size 3. The fields must have an even length, or the division drops
// the last byte from the count.
QByteArray Record(quint16 function, const QByteArray& fields)
{
    QByteArray out;
    PutU32(out, quint32(3 + fields.size() / 2));
    PutU16(out, function);
    out.append(fields);
    return out;
}

constexpr quint16 StretchDibFunction = 0x0F43;
constexpr quint16 DibStretchBltFunction = 0x0B41;

// A record that draws a bitmap: the raster operation, the colour usage
// (StretchDIB alone has it), the source box, the destination box, the bitmap.
QByteArray BitmapRecord(quint16 function, const QByteArray& dib, int width, int height)
{
    QByteArray fields;
    // SRCCOPY, the raster operation that copies the bitmap as it is. For StretchDIB the fields
    // before the bitmap come to 22 bytes, which puts the bitmap 28 bytes into the record; without
    // the colour usage it is 26.
    PutU32(fields, 0x00CC0020);
    if (function == StretchDibFunction)
        PutU16(fields, 0);
    // Metafile records hold their parameters in reverse, so height comes before width and y before
    // x, in the source box as in the destination box.
    PutU16(fields, quint16(height));
    PutU16(fields, quint16(width));
    PutU16(fields, 0);
    PutU16(fields, 0);
    // The destination covers the whole 1000 by 1000 frame that Metafile() declares.
    PutU16(fields, 1000);
    PutU16(fields, 1000);
    PutU16(fields, 0);
    PutU16(fields, 0);
    return Record(function, fields + dib);
}

QByteArray StretchDib(const QByteArray& dib, int width, int height)
{
    return BitmapRecord(StretchDibFunction, dib, width, height);
}

QByteArray DibStretchBlt(const QByteArray& dib, int width, int height)
{
    return BitmapRecord(DibStretchBltFunction, dib, width, height);
}

// These three records set drawing state and paint nothing, so a reader has to step over them by
// their size to reach the bitmap.
QByteArray WindowOrg() { QByteArray f; PutU16(f, 0); PutU16(f, 0); return Record(0x020B, f); }
QByteArray WindowExt() { QByteArray f; PutU16(f, 1000); PutU16(f, 1000); return Record(0x020C, f); }
QByteArray StretchMode() { QByteArray f; PutU16(f, 3); return Record(0x0107, f); }
QByteArray Eof() { return Record(0x0000, {}); }

// The placeable header, the metafile header and the records as given.
QByteArray Metafile(const QByteArray& records)
{
    // The placeable header takes bytes 0 to 21 and the metafile header bytes 22 to 39. The
    // largest-record field at 34 stays 0, so the tests that accept these files also require a
    // reader that does not insist on it.
    QByteArray out;
    PutU32(out, 0x9AC6CDD7);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, 1000);
    PutU16(out, 1000);
    PutU16(out, 1440);
    PutU32(out, 0);
    // XOR of the ten words before the checksum, so it has to follow the writing of those fields.
    // Here the two 1000s cancel out, and 0xCDD7 ^ 0x9AC6 ^ 0x05A0 gives 0x52B1.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(out.constData() + 2 * i);
    PutU16(out, checksum);
    PutU16(out, 1);
    PutU16(out, 9);
    PutU16(out, 0x0300);
    // The size is in words and counts from the metafile header, nine words long, without the 22
    // bytes of the placeable header.
    PutU32(out, quint32(9 + records.size() / 2));
    PutU16(out, 0);
    PutU32(out, 0);
    PutU16(out, 0);
    return out + records;
}

// Placeable header + metafile header.
constexpr int kFirstRecord = 40;

// To be called after changing one of the first 20 bytes, so that the changed field itself has to
// be refused and not merely the checksum it upsets.
void FixChecksum(QByteArray& data)
{
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(data.constData() + 2 * i);
    SetU16(data, 20, checksum);
}

// The model file that the broken ones are cut or patched from: 40 bytes of headers, an 8 byte
// record, a 92 byte bitmap record and a 6 byte end record, 146 in all. Changing its records moves
// kGoodDib and the offsets patched below.
QByteArray Good()
{
    return Metafile(StretchMode() + StretchDib(Dib(Pattern(3, 2)), 3, 2) + Eof());
}

// Offset of the DIB inside Good().
constexpr int kGoodDib = kFirstRecord + 8 + 28;

} // namespace

// Qt Test runs each private slot as a test. Where a slot with the suffix _data exists, it fills a
// table first and the test of the same name runs once per row.
class TestMetafile : public QObject {
    Q_OBJECT

private slots:
    void readsWellFormedMetafiles_data();
    void readsWellFormedMetafiles();
    void refusesBrokenMetafiles_data();
    void refusesBrokenMetafiles();
    void refusesEveryTruncation();
    void survivesMangledPictures();
    void loadPictureRaisesOnMissingFile();
    void loadPictureRaisesOnBrokenFiles_data();
    void loadPictureRaisesOnBrokenFiles();
    void loadPictureDecidesByContent();
};

void TestMetafile::readsWellFormedMetafiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QImage>("expected");

    const QImage p32 = Pattern(3, 2);
    QTest::newRow("stretchdib, bottom-up") << Good() << p32;
    QTest::newRow("stretchdib, top-down")
        << Metafile(StretchDib(Dib(p32, {.topDown = true}), 3, 2) + Eof()) << p32;
    QTest::newRow("dibstretchblt")
        << Metafile(DibStretchBlt(Dib(p32), 3, 2) + Eof()) << p32;
    QTest::newRow("window records around the bitmap")
        << Metafile(WindowOrg() + WindowExt() + StretchDib(Dib(p32), 3, 2) + StretchMode() + Eof()) << p32;
    // Three entries of four bytes lie between header and pixels.
    QTest::newRow("colour table before the pixels")
        << Metafile(StretchDib(Dib(p32, {.paletteEntries = 3}), 3, 2) + Eof()) << p32;
    QTest::newRow("v5 header")
        << Metafile(StretchDib(Dib(p32, {.headerSize = 124}), 3, 2) + Eof()) << p32;
    const QImage wide = Pattern(5, 3); // 15 bytes a row: one byte of padding
    QTest::newRow("padded rows") << Metafile(StretchDib(Dib(wide), 5, 3) + Eof()) << wide;
    // The second bitmap has another size, so returning it instead of the first fails at the size
    // comparison.
    QTest::newRow("first of two bitmaps")
        << Metafile(StretchDib(Dib(p32), 3, 2) + StretchDib(Dib(wide), 5, 3) + Eof()) << p32;
    QByteArray trailing = Good();
    trailing.append(QByteArray(7, '\x55')); // bytes after the declared size are not read
    QTest::newRow("trailing bytes") << trailing << p32;
}

void TestMetafile::readsWellFormedMetafiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QImage, expected);
    // The text put in beforehand shows that a successful read clears the caller's string instead
    // of leaving it alone.
    QString error = QStringLiteral("stale");
    const QImage image = forms::ReadPlaceableMetafile(data, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QVERIFY(error.isEmpty());
    // Comparing the sizes first keeps the pixel loop inside both images.
    QCOMPARE(image.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            QCOMPARE(QColor(image.pixel(x, y)), QColor(expected.pixel(x, y)));
}

// Each row departs from a readable file in one respect, so a refusal can be traced to that one
// condition.
void TestMetafile::refusesBrokenMetafiles_data()
{
    QTest::addColumn<QByteArray>("data");

    const QByteArray good = Good();
    const QByteArray dib = Dib(Pattern(3, 2));

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only a key") << good.left(4);
    // One byte short of the 22 byte placeable header.
    QTest::newRow("cut in the placeable header") << good.left(21);
    QTest::newRow("cut in the metafile header") << good.left(30);
    QTest::newRow("cut in the first record") << good.left(kFirstRecord + 5);
    // The bitmap's 40 byte header is whole, but only 10 of its 24 pixel bytes remain.
    QTest::newRow("cut in the bitmap") << good.left(kGoodDib + 50);
    // Takes away the 6 byte end record while the metafile header still counts it.
    QTest::newRow("cut before the end record") << good.left(good.size() - 6);
    QTest::newRow("last byte missing") << good.left(good.size() - 1);

    QByteArray wrongKey = good;
    wrongKey[0] = '\xD6';
    FixChecksum(wrongKey);
    QTest::newRow("wrong key") << wrongKey;

    QByteArray wrongChecksum = good;
    SetU16(wrongChecksum, 20, quint16(qFromLittleEndian<quint16>(good.constData() + 20) ^ 0x0100));
    QTest::newRow("wrong checksum") << wrongChecksum;

    QByteArray changedFrame = good; // the checksum no longer matches the frame
    SetU16(changedFrame, 10, 999);
    QTest::newRow("frame changed after the checksum") << changedFrame;

    QByteArray noInch = good;
    SetU16(noInch, 14, 0);
    FixChecksum(noInch);
    QTest::newRow("zero units per inch") << noInch;

    // Fields from offset 22 on lie outside the checksum, so these changes need no FixChecksum.
    QByteArray badType = good;
    SetU16(badType, 22, 3);
    QTest::newRow("metafile type 3") << badType;
    QByteArray badHeaderSize = good;
    SetU16(badHeaderSize, 24, 12);
    QTest::newRow("metafile header of 12 words") << badHeaderSize;
    QByteArray badVersion = good;
    SetU16(badVersion, 26, 0x0200);
    QTest::newRow("metafile version 2") << badVersion;
    QByteArray longer = good;
    SetU32(longer, 28, quint32(good.size())); // words, so twice the data
    QTest::newRow("declared size past the data") << longer;
    QByteArray tiny = good;
    SetU32(tiny, 28, 4);
    QTest::newRow("declared size below the header") << tiny;

    // A record is at least three words long. A size of 0 matters most, since a reader that
    // advanced by it would stay on the same record for ever.
    for (quint32 words : {0u, 1u, 2u}) {
        QByteArray small = good;
        SetU32(small, kFirstRecord, words);
        QTest::addRow("record of %u words", words) << small;
    }
    // The second record starts 8 bytes after the first. Its size in bytes would be 4294967294, too
    // much for a signed 32-bit integer.
    QByteArray pastEnd = good;
    SetU32(pastEnd, kFirstRecord + 8, 0x7FFFFFFF);
    QTest::newRow("record running past the end") << pastEnd;
    // Doubled in 32 bits this wraps to 0xFFFFFFFE, which is -2 when read as signed, so the bounds
    // check has to use wider arithmetic.
    QByteArray hugeRecord = good;
    SetU32(hugeRecord, kFirstRecord, 0xFFFFFFFF);
    QTest::newRow("record of 2^32-1 words") << hugeRecord;

    QTest::newRow("no bitmap record") << Metafile(WindowOrg() + WindowExt() + StretchMode() + Eof());
    QTest::newRow("nothing but the end record") << Metafile(Eof());
    QTest::newRow("no records at all") << Metafile({});
    // Here the declared size matches the data, unlike the truncated files: a complete bitmap alone
    // is not enough without the end record.
    QTest::newRow("no end record") << Metafile(StretchDib(dib, 3, 2));
    QByteArray bltFields(22, '\0'); // the form of this record without a bitmap
    QTest::newRow("dibstretchblt without bitmap") << Metafile(Record(DibStretchBltFunction, bltFields) + Eof());
    QTest::newRow("stretchdib too short for its fields")
        << Metafile(Record(StretchDibFunction, QByteArray(10, '\0')) + Eof());
    // Exactly the 22 bytes of fields, with nothing after them for a bitmap.
    QTest::newRow("stretchdib with no bitmap header")
        << Metafile(Record(StretchDibFunction, QByteArray(22, '\0')) + Eof());

    // Changes the DIB before wrapping it, so record size, file size and checksum are right again
    // and only the bitmap is left to object to.
    auto withDib = [&](auto change) {
        QByteArray bad = dib;
        change(bad);
        return Metafile(StretchDib(bad, 3, 2) + Eof());
    };
    // Three rows need 36 bytes and there are 24; in the next row, a width of 5 needs 2 * 16 = 32.
    QTest::newRow("more rows than present") << withDib([](QByteArray& d) { SetU32(d, 8, 3); });
    QTest::newRow("wider than present") << withDib([](QByteArray& d) { SetU32(d, 4, 5); });
    // 0x40000000 entries of four bytes make 2^32, which is 0 in 32 bits and would pass for an
    // empty table.
    QTest::newRow("colour table past the end") << withDib([](QByteArray& d) { SetU32(d, 32, 0x40000000); });
    QTest::newRow("absurd width") << withDib([](QByteArray& d) { SetU32(d, 4, 0x7FFFFFFF); });
    QTest::newRow("absurd height") << withDib([](QByteArray& d) { SetU32(d, 8, 0x7FFFFFFF); });
    // This is the lowest qint32, whose positive counterpart does not fit the type, so it cannot
    // simply be negated as other top-down heights are.
    QTest::newRow("most negative height") << withDib([](QByteArray& d) { SetU32(d, 8, 0x80000000); });
    QTest::newRow("negative width") << withDib([](QByteArray& d) { SetU32(d, 4, quint32(-3)); });
    QTest::newRow("zero width") << withDib([](QByteArray& d) { SetU32(d, 4, 0); });
    QTest::newRow("zero height") << withDib([](QByteArray& d) { SetU32(d, 8, 0); });
    QTest::newRow("two planes") << withDib([](QByteArray& d) { SetU16(d, 12, 2); });
    QTest::newRow("8 bits per pixel") << withDib([](QByteArray& d) { SetU16(d, 14, 8); });
    QTest::newRow("run-length compressed") << withDib([](QByteArray& d) { SetU32(d, 16, 1); });
    QTest::newRow("unknown header size") << withDib([](QByteArray& d) { SetU32(d, 0, 20); });
    QTest::newRow("header larger than the record") << withDib([](QByteArray& d) { SetU32(d, 0, 124); });
    QTest::newRow("header size 2^32-1") << withDib([](QByteArray& d) { SetU32(d, 0, 0xFFFFFFFF); });
}

void TestMetafile::refusesBrokenMetafiles()
{
    QFETCH(QByteArray, data);
    QString error;
    const QImage image = forms::ReadPlaceableMetafile(data, &error);
    QVERIFY(image.isNull());
    QVERIFY(!error.isEmpty());
    // The reader also works without anyone asking why.
    QVERIFY(forms::ReadPlaceableMetafile(data).isNull());
}

void TestMetafile::refusesEveryTruncation()
{
    const QByteArray good = Good();
    // Without this check the loop would also pass with a reader that refuses everything.
    QVERIFY(!forms::ReadPlaceableMetafile(good).isNull());
    // Tries the lengths 0 to 145. The declared size stays that of the full file in each prefix
    // that still contains it.
    for (int length = 0; length < good.size(); ++length) {
        QString error;
        const QImage image = forms::ReadPlaceableMetafile(good.left(length), &error);
        QVERIFY2(image.isNull(), qPrintable(QStringLiteral("accepted %1 of %2 bytes").arg(length).arg(good.size())));
        QVERIFY2(!error.isEmpty(), qPrintable(QStringLiteral("no reason for %1 bytes").arg(length)));
    }
}

void TestMetafile::survivesMangledPictures()
{
    const QByteArray original = ReadFile(QStringLiteral(":/pictures/bc_over_ac.wmf"));
    QVERIFY(!original.isEmpty());
    // Headers and record sizes are where a reader trips; mangle there most.
    QRandomGenerator random(20240611);
    // The generator has a fixed seed, so each run makes the same 3000 files and a failing round
    // can be repeated.
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = original;
        const int changes = 1 + int(random.bounded(4));
        for (int i = 0; i < changes; ++i) {
            // About one change in three falls anywhere in the file, the others in the first 120
            // bytes. The picture must be longer than that for the index to be valid.
            const int span = random.bounded(3) == 0 ? int(data.size()) : 120;
            const int at = int(random.bounded(span));
            data[at] = char(random.bounded(256));
        }
        // About a quarter of the files are also cut, to any length from 0 to one byte less than
        // the whole.
        if (random.bounded(4) == 0)
            data.truncate(int(random.bounded(int(data.size()))));
        QString error;
        const QImage image = forms::ReadPlaceableMetafile(data, &error);
        // Either a picture and no complaint, or no picture and a reason.
        QCOMPARE(image.isNull(), !error.isEmpty());
    }
}

void TestMetafile::loadPictureRaisesOnMissingFile()
{
    const QString path = QStringLiteral(":/pictures/no_such_picture.wmf");
    // RaisedError hands back the error that the call raised. The result is tested before it is
    // dereferenced, so a missing error fails the test cleanly.
    const auto picture = RaisedError([&] { forms::LoadPicture(path); });
    QVERIFY2(picture, "no error raised");
    QCOMPARE(picture->kind(), forms::ErrorKind::InvalidPicture);
    QVERIFY2(QString::fromStdString(picture->detail()).startsWith(path + ": "), picture->what());
    const auto icon = RaisedError([&] { forms::LoadIcon(path); });
    QVERIFY2(icon, "no error raised for the icon");
    QCOMPARE(icon->kind(), forms::ErrorKind::InvalidPicture);
}

void TestMetafile::loadPictureRaisesOnBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all\n");
    QByteArray brokenMetafile = Good();
    // Forty rows of 12 bytes need 480 bytes where 24 are present.
    SetU32(brokenMetafile, kGoodDib + 8, 40); // claims 40 rows
    QTest::newRow("metafile with short bitmap") << brokenMetafile;
    // Keeps the 54 bytes of headers and 6 bytes of pixels, so the headers alone look complete.
    QTest::newRow("bmp cut short") << ReadFile(QStringLiteral(":/pictures/bc_over_ba.bmp")).left(60);
}

void TestMetafile::loadPictureRaisesOnBrokenFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name has no extension, so nothing but the content can tell the loader what the file is.
    const QString path = dir.filePath(QStringLiteral("picture"));
    QVERIFY(WriteFile(path, content));
    const auto error = RaisedError([&] { forms::LoadPicture(path); });
    QVERIFY2(error, "no error raised");
    QCOMPARE(error->kind(), forms::ErrorKind::InvalidPicture);
    const QString detail = QString::fromStdString(error->detail());
    // The message is the path, a colon and a space, then a reason; the length check demands that
    // the reason is not empty.
    QVERIFY2(detail.startsWith(path + ": ") && detail.size() > path.size() + 2, error->what());
}

void TestMetafile::loadPictureDecidesByContent()
{
    // A metafile under a .bmp name and a bitmap under a .wmf name both load:
    // the bytes decide, not the name.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString metafilePath = dir.filePath(QStringLiteral("metafile.bmp"));
    const QString bitmapPath = dir.filePath(QStringLiteral("bitmap.wmf"));
    QVERIFY(WriteFile(metafilePath, Good()));
    QVERIFY(WriteFile(bitmapPath, ReadFile(QStringLiteral(":/pictures/bc_over_ba.bmp"))));

    const QImage fromMetafile = forms::LoadPicture(metafilePath);
    QCOMPARE(fromMetafile.size(), QSize(3, 2));
    // The last pixel of the pattern, (90, 70, 120), which differs from the other five, so flipped
    // rows or swapped channels would show.
    QCOMPARE(QColor(fromMetafile.pixel(2, 1)), QColor(Pattern(3, 2).pixel(2, 1)));
    QCOMPARE(forms::LoadPicture(bitmapPath).size(), QSize(97, 52));
}

// The class with Q_OBJECT stands in a .cpp file, so the generated .moc has to be included after
// it.
QTEST_MAIN(TestMetafile)
#include "test_metafile.moc"
