// The window icon and the seven pictures as embedded in the program: their
// file formats to the byte, the icon's palette and mask, and the triangle of
// question 9 read back from its pixels, down to which answer it supports.
#include "test_support.h"

#include "forms/bitmap.h"
#include "forms/metafile.h"
#include "forms/picture.h"
#include "questions/question_bank.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QObject>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// Selects which header layout a file is checked against and which tests it takes part in.
enum class Kind { Ico, Bmp, Wmf };

// The expected facts about one embedded picture. They are written out by hand and not read from
// the file, so a changed picture fails until its row is changed too.
struct PictureFile {
    const char* name;
    Kind kind;
    int width;
    int height;
    int bitsPerPixel;
    qint64 bytes;
    int frameWidth;  // metafiles: bounding box at 1440 units per inch
    int frameHeight;
};

// Test rows carry an index into this table. The numbers of a row depend on each other: a 97 by 52
// bitmap has rows of 292 bytes, and 54 + 292 * 52 = 15238.
const PictureFile kFiles[] = {
    {"window_icon.ico", Kind::Ico, 32, 32, 4, 766, 0, 0},
    {"triangle.wmf", Kind::Wmf, 218, 153, 24, 100490, 3862, 2711},
    {"formulas.wmf", Kind::Wmf, 223, 297, 24, 199706, 3329, 4440},
    {"bc_over_ba.bmp", Kind::Bmp, 97, 52, 24, 15238, 0, 0},
    {"bc_over_ac.wmf", Kind::Wmf, 133, 69, 24, 27722, 2357, 1223},
    {"scalene_triangle.bmp", Kind::Bmp, 180, 132, 24, 71334, 0, 0},
    {"side_ratios_crop.bmp", Kind::Bmp, 112, 303, 24, 101862, 0, 0},
    {"side_ratios.bmp", Kind::Bmp, 178, 334, 24, 179078, 0, 0},
};

using support::PicturePath;
using support::ReadFile;

// Little-endian fields; 0 past the end, so a short file fails its checks
// instead of reading beyond the data.
template <typename T>
T Field(const QByteArray& d, qint64 at)
{
    // The sum is taken in 64 bits, so an offset computed from a large 32-bit field of the file
    // cannot wrap round and pass the check.
    if (at < 0 || at + qint64(sizeof(T)) > d.size())
        return 0;
    return qFromLittleEndian<T>(d.constData() + at);
}
quint16 U16(const QByteArray& d, qint64 at) { return Field<quint16>(d, at); }
quint32 U32(const QByteArray& d, qint64 at) { return Field<quint32>(d, at); }
qint32 I32(const QByteArray& d, qint64 at) { return Field<qint32>(d, at); }

// The standard 16-colour palette of Windows.
const QRgb kStandardPalette[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
// The values are indices into kStandardPalette, for the colours the icon uses. Transparent is -1,
// outside the palette, so it can't be mistaken for Black, which is 0.
enum Colour {
    Black = 0, DarkCyan = 6, LightGrey = 7, DarkGrey = 8, Green = 10, Yellow = 11, Cyan = 14, White = 15,
    Transparent = -1,
};

// The icon read straight from its bytes: palette index per pixel, or
// Transparent where the mask is set.
struct IconPixels {
    std::vector<QRgb> palette;
    int index[32][32];     // [y][x]
    bool transparent[32][32];
    // The mask wins over the colour index: a masked pixel reads as Transparent although its stored
    // index is 0.
    int at(int x, int y) const { return transparent[y][x] ? Transparent : index[y][x]; }
};

// An independent reading to hold the program's own reader against. The length is fixed by the
// layout: 22 bytes of directory, 40 of header, 64 of palette, 512 of colours and 128 of mask make
// 766.
std::optional<IconPixels> ParseIcon(const QByteArray& ico)
{
    if (ico.size() != 766)
        return std::nullopt;
    const qint64 image = U32(ico, 18);
    IconPixels icon;
    for (int i = 0; i < 16; ++i) {
        // Palette entries follow the 40 byte header, four bytes each in the order blue, green,
        // red, unused.
        const qint64 q = image + 40 + 4 * i;
        icon.palette.push_back(qRgb(uchar(ico[q + 2]), uchar(ico[q + 1]), uchar(ico[q])));
    }
    const qint64 colours = image + 40 + 64;
    // Four bits a pixel make 16 bytes a row, so the mask starts 512 bytes after the colours.
    const qint64 mask = colours + 32 * 16;
    for (int y = 0; y < 32; ++y) {
        const int row = 31 - y; // bottom-up
        for (int x = 0; x < 32; ++x) {
            const uchar byte = uchar(ico[colours + row * 16 + x / 2]);
            // The left pixel of each pair sits in the high half of the byte: x = 4 and x = 5 share
            // byte 2, and x = 5 is its low half.
            icon.index[y][x] = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            // One bit a pixel with the leftmost in the highest bit: x = 10 is in byte 1 of the
            // row, shifted down by 5.
            icon.transparent[y][x] = (uchar(ico[mask + row * 4 + x / 8]) >> (7 - x % 8)) & 1;
        }
    }
    return icon;
}

// --- The triangle, read back from its pixels.

const QColor kNavy(0, 0, 52);
const QColor kArcGreen(0, 52, 0);
const QColor kVertexRed(178, 0, 0);

// A and C share x = 23, and C and B share y = 126, so the right angle is at C with legs of 99 and
// 170 pixels. That makes the angle at A about 60 degrees and the one at B about 30.
const QPoint kA(23, 27), kB(193, 126), kC(23, 126);

// Equal channels rule out the navy, green and red of the drawing, and the limit of 160 rules out
// white and the faintest smoothing, which leaves the strokes of the letters.
bool IsGreyInk(QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) < 160; }

// Where the letter drawn in the pixel box (corners inclusive) has its ink.
std::optional<QPointF> InkCentre(const QImage& image, QRect box)
{
    // Averages the coordinates of the ink pixels. The area is one pixel wider than the box on each
    // side to take in smoothing, so the caller's box must keep that distance from the image
    // border.
    double sx = 0, sy = 0;
    int count = 0;
    const QRect area = box.adjusted(-1, -1, 1, 1);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (IsGreyInk(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++count;
            }
        }
    }
    // Too few pixels to be a letter; this also keeps the division below away from a count of zero.
    if (count < 4)
        return std::nullopt;
    return QPointF(sx / count, sy / count);
}

// Projects p onto the line and clamps the result to the segment, so beyond an end the distance is
// that to the end point. For a segment from (0, 0) to (10, 0), the point (3, 4) is 4 away and (13,
// 4) is 5 away. The ends must differ, or the division has no meaning.
double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Centres of the clusters of vertex-red pixels.
std::vector<QPointF> RedDots(const QImage& image)
{
    // Scans row by row and puts each red pixel into the first cluster that starts close by, or
    // else into a new one. This works because the dots are a few pixels wide and far apart.
    std::vector<std::vector<QPoint>> clusters;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) != kVertexRed)
                continue;
            bool placed = false;
            for (auto& cluster : clusters) {
                // Measured from the cluster's first pixel and not its latest, so a cluster can't
                // creep along a line of red pixels.
                if ((cluster.front() - QPoint(x, y)).manhattanLength() <= 4) {
                    cluster.push_back({x, y});
                    placed = true;
                    break;
                }
            }
            if (!placed)
                clusters.push_back({{x, y}});
        }
    }
    std::vector<QPointF> centres;
    for (const auto& cluster : clusters) {
        // A default QPointF is (0, 0), so the sum needs no other start. A cluster is created with
        // its first pixel in it, hence the size is never zero.
        QPointF sum;
        for (QPoint p : cluster)
            sum += p;
        centres.push_back(sum / double(cluster.size()));
    }
    return centres;
}

QString Normalised(QString text)
{
    // The answer texts use Cyrillic letters that look like the Latin ones of the drawing.
    const std::pair<QChar, QChar> lookalikes[] = {
        {QChar(0x0410), 'A'}, {QChar(0x0412), 'B'}, {QChar(0x0421), 'C'},
        {QChar(0x0430), 'a'}, {QChar(0x0441), 'c'},
    };
    // The replacement is case sensitive, which matters: capitals name vertices and small letters
    // name sides. Characters not in the table pass through unchanged.
    for (auto [cyrillic, latin] : lookalikes)
        text.replace(cyrillic, latin);
    return text;
}

// The length is passed along with the pointer because a string_view need not end in a zero.
QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Both write into bytes that must already exist; IconFile sizes its array in full before it uses
// them.
void Put16(QByteArray& d, int at, quint16 value) { qToLittleEndian(value, d.data() + at); }
void Put32(QByteArray& d, int at, quint32 value) { qToLittleEndian(value, d.data() + at); }

// An icon file of one image of `bits` (1, 4 or 8) bits per pixel with a full
// colour table: `colour` gives each pixel's index, `masked` whether it is
// transparent.
QByteArray IconFile(int width, int height, int bits, const std::function<quint32(int, int)>& colour,
                    const std::function<bool(int, int)>& masked)
{
    const int colours = 1 << bits;
    // Rows are padded to whole 32-bit units: 19 pixels of 4 bits are 76 bits and take 12 bytes.
    // The mask is padded the same way at one bit a pixel, so 33 pixels take 8 bytes.
    const int colourStride = (width * bits + 31) / 32 * 4;
    const int maskStride = (width + 31) / 32 * 4;
    const int table = 22 + 40;
    const int pixels = table + 4 * colours;
    const int mask = pixels + colourStride * height;
    // Filled with zeros, so fields that are not set below are 0 and the pixel and mask bits can be
    // added with OR.
    QByteArray d(mask + maskStride * height, '\0');
    Put16(d, 2, 1);
    Put16(d, 4, 1);
    d[6] = char(width);
    d[7] = char(height);
    // The field is a single byte and cannot hold 256, for which the format writes 0.
    d[8] = char(colours == 256 ? 0 : colours);
    Put16(d, 10, 1);
    Put16(d, 12, quint16(bits));
    // The size of the image data alone, without the 22 bytes of directory that also give its
    // offset.
    Put32(d, 14, quint32(d.size() - 22));
    Put32(d, 18, 22);
    Put32(d, 22, 40);
    Put32(d, 26, quint32(width));
    // In an icon the header's height counts the colour rows and the mask rows together.
    Put32(d, 30, quint32(2 * height));
    Put16(d, 34, 1);
    Put16(d, 36, quint16(bits));
    for (int i = 0; i < colours; ++i) { // a spread of colours, entry i distinct
        d[table + 4 * i] = char(i * 37);
        d[table + 4 * i + 1] = char(255 - i);
        d[table + 4 * i + 2] = char(i * 11 + 5);
    }
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up, the colours and the mask alike.
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const quint32 value = colour(x, y);
            char* at = d.data() + pixels + row * colourStride;
            const int bit = x * bits;
            // Packs pixels from the high bits down: at 4 bits, x = 0 is shifted by 4 and x = 1 by
            // 0 within the same byte. The index must fit in the given bits, or it would spill into
            // its neighbour.
            at[bit / 8] = char(uchar(at[bit / 8]) | (value << (8 - bits - bit % 8)));
            if (masked(x, y))
                d[mask + row * maskStride + x / 8] = char(uchar(d[mask + row * maskStride + x / 8]) | (0x80 >> (x % 8)));
        }
    }
    return d;
}

// What Qt's own reader for a format makes of the bytes, in a form to compare.
QImage ReadByQt(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Keeps Qt to the reader named by the caller instead of letting it pick one from the bytes.
    reader.setDecideFormatFromContent(false);
    // In the premultiplied format a fully transparent pixel has no colour left, so two readers
    // that differ only in what lies under the mask still compare equal. A failed read gives a null
    // image, which the conversion leaves null.
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The file tests take their rows from kFiles, and the triangle tests share one decoded picture.
// None of the tests depends on another having run, apart from initTestCase.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void resourcesAreLinkedIn();
    void embeddedFileIsTheCommittedFile_data() { fileRows(); }
    void embeddedFileIsTheCommittedFile();
    void fileFormatAndSize_data() { fileRows(); }
    void fileFormatAndSize();
    void loadsAtItsSize_data() { fileRows(); }
    void loadsAtItsSize();
    void metafileStructure_data();
    void metafileStructure();
    void iconPaletteAndMask();
    void iconShapes_data();
    void iconShapes();
    void iconDecodesWithItsTransparency();
    void iconReadsAsQtsIconReaderReadsIt_data();
    void iconReadsAsQtsIconReaderReadsIt();
    void bitmapReadsAsQtsBmpReaderReadsIt_data();
    void bitmapReadsAsQtsBmpReaderReadsIt();
    void sizeIsKnownBeforeDecoding_data() { fileRows(); }
    void sizeIsKnownBeforeDecoding();
    void triangleVertexDots_data();
    void triangleVertexDots();
    void triangleSidesAreNavyLines_data();
    void triangleSidesAreNavyLines();
    void triangleRightAngleSquareAtC();
    void triangleAngleArcs();
    void triangleUsesOnlyItsColours();
    void triangleLetters_data();
    void triangleLetters();
    void drawingMakesHypotenuseSideCTheOnlyFittingAnswer();
    void unshownPicturesAreGreyOnWhite_data();
    void unshownPicturesAreGreyOnWhite();

private:
    // Not among the slots, or Qt Test would run it as a test of its own.
    void fileRows();
    // Loaded once by initTestCase; the tests only read it.
    QImage triangle_;
};

// Qt Test calls this before the other tests and runs none of them if it fails, so they can use
// fixed pixel positions without checking the picture's size again.
void TestPictures::initTestCase()
{
    triangle_ = forms::LoadPicture(PicturePath("triangle.wmf"));
    QCOMPARE(triangle_.size(), QSize(218, 153));
}

void TestPictures::resourcesAreLinkedIn()
{
    // The resources live in a static library; they must still register.
    QFile icon(QStringLiteral(":/pictures/window_icon.ico"));
    QVERIFY2(icon.open(QIODevice::ReadOnly), qPrintable(icon.errorString()));
    QCOMPARE(icon.size(), qint64(766));
}

// The rows carry the index rather than the struct, which spares declaring PictureFile to Qt's
// meta-type system.
void TestPictures::fileRows()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kFiles)); ++i)
        QTest::newRow(kFiles[i].name) << i;
}

void TestPictures::embeddedFileIsTheCommittedFile()
{
    QFETCH(int, row);
    const PictureFile& f = kFiles[row];
    const QString committed = QFINDTESTDATA(QStringLiteral("../assets/") + f.name);
    // A test binary may run away from its source tree, and then there is nothing to compare with,
    // so the test is skipped and not failed.
    if (committed.isEmpty())
        QSKIP("the source tree is not beside this test");
    QCOMPARE(ReadFile(PicturePath(f.name)), ReadFile(committed));
}

void TestPictures::fileFormatAndSize()
{
    QFETCH(int, row);
    const PictureFile& f = kFiles[row];
    QFile file(PicturePath(f.name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checked before the fields are read, and again on the bytes obtained, so the fixed offsets
    // below refer to a file of known length.
    QCOMPARE(file.size(), f.bytes);
    const QByteArray d = file.readAll();
    QCOMPARE(qint64(d.size()), f.bytes);

    switch (f.kind) {
    case Kind::Ico: {
        QCOMPARE(U16(d, 0), quint16(0));
        QCOMPARE(U16(d, 2), quint16(1)); // icon
        QCOMPARE(U16(d, 4), quint16(1)); // one image
        // char may be signed, so single bytes are compared as uchar.
        QCOMPARE(uchar(d[6]), uchar(32));
        QCOMPARE(uchar(d[7]), uchar(32));
        QCOMPARE(uchar(d[8]), uchar(16));
        QCOMPARE(U16(d, 10), quint16(1));
        QCOMPARE(U16(d, 12), quint16(4));
        // The image is the rest of the file after the 22 bytes of directory: 766 - 22.
        QCOMPARE(U32(d, 14), quint32(744));
        QCOMPARE(U32(d, 18), quint32(22));
        QCOMPARE(U32(d, 22), quint32(40));
        QCOMPARE(I32(d, 26), 32);
        QCOMPARE(I32(d, 30), 64); // colour rows and mask rows
        QCOMPARE(U16(d, 34), quint16(1));
        QCOMPARE(U16(d, 36), quint16(f.bitsPerPixel));
        QCOMPARE(U32(d, 38), quint32(0));
        break;
    }
    case Kind::Bmp: {
        QVERIFY(d.startsWith("BM"));
        QCOMPARE(qint64(U32(d, 2)), f.bytes);
        QCOMPARE(U32(d, 10), quint32(54)); // no palette between header and pixels
        QCOMPARE(U32(d, 14), quint32(40));
        QCOMPARE(I32(d, 18), f.width);
        QCOMPARE(I32(d, 22), f.height);
        QCOMPARE(U16(d, 26), quint16(1));
        QCOMPARE(U16(d, 28), quint16(f.bitsPerPixel));
        QCOMPARE(U32(d, 30), quint32(0));
        QCOMPARE(U32(d, 46), quint32(0)); // colours used
        // Ties the table's own numbers together: two bytes of file header mark aside, 54 bytes of
        // headers and the padded rows must account for the whole file.
        QCOMPARE(54 + qint64((f.width * 3 + 3) / 4 * 4) * f.height, f.bytes);
        break;
    }
    // Only the key is looked at here; metafileStructure goes through the remaining headers and the
    // records.
    case Kind::Wmf:
        QCOMPARE(U32(d, 0), quint32(0x9AC6CDD7));
        break;
    }
}

void TestPictures::loadsAtItsSize()
{
    QFETCH(int, row);
    const PictureFile& f = kFiles[row];
    const QImage image = forms::LoadPicture(PicturePath(f.name));
    QCOMPARE(image.size(), QSize(f.width, f.height));
    // Asks Qt's reader as a second opinion on the bitmaps.
    if (f.kind == Kind::Bmp) {
        QImageReader reader(PicturePath(f.name));
        QCOMPARE(reader.format(), QByteArray("bmp"));
        QCOMPARE(reader.imageFormat(), QImage::Format_RGB32); // no palette, no alpha
    }
}

void TestPictures::metafileStructure_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kFiles)); ++i) {
        if (kFiles[i].kind == Kind::Wmf)
            QTest::newRow(kFiles[i].name) << i;
    }
}

// Walks the file with its own code and only at the end hands it to the program's reader, so a
// mistake shared by file and reader would still show.
void TestPictures::metafileStructure()
{
    QFETCH(int, row);
    const PictureFile& f = kFiles[row];
    const QByteArray d = ReadFile(PicturePath(f.name));
    QCOMPARE(qint64(d.size()), f.bytes);

    // Placeable header.
    QCOMPARE(U32(d, 0), quint32(0x9AC6CDD7));
    // XOR of the ten words that precede the checksum, computed afresh and compared with the stored
    // one.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= U16(d, 2 * i);
    QCOMPARE(U16(d, 20), checksum);
    // The corners of the frame are signed 16-bit numbers, hence the casts.
    QCOMPARE(qint16(U16(d, 6)), qint16(0));
    QCOMPARE(qint16(U16(d, 8)), qint16(0));
    QCOMPARE(int(qint16(U16(d, 10))), f.frameWidth);
    QCOMPARE(int(qint16(U16(d, 12))), f.frameHeight);
    QCOMPARE(U16(d, 14), quint16(1440));

    // Metafile header: on disk, 9 words, version 3, its size the whole rest.
    QCOMPARE(U16(d, 22), quint16(1));
    QCOMPARE(U16(d, 24), quint16(9));
    QCOMPARE(U16(d, 26), quint16(0x0300));
    // The size is in words and leaves out the placeable header: for the triangle, (100490 - 22) /
    // 2 = 50234.
    QCOMPARE(qint64(U32(d, 28)) * 2, qint64(d.size()) - 22);
    QCOMPARE(U16(d, 32), quint16(0)); // no objects

    // Records: one stretched bitmap over the whole frame, and no other drawing.
    const QSet<quint16> stateRecords = {0x0107 /* SETSTRETCHBLTMODE */};
    int bitmaps = 0;
    quint32 largest = 0;
    qint64 offset = 40;
    // Starts at a value that is not the end record's, so a file without records can't pass the
    // check after the loop.
    quint16 function = 0xFFFF;
    // Goes on only while a full record header of 6 bytes is left to read.
    while (offset + 6 <= d.size()) {
        const quint32 words = U32(d, offset);
        function = U16(d, offset + 4);
        // The size includes the record's three header words. This also guarantees that the walk
        // moves forward.
        QVERIFY(words >= 3);
        QVERIFY(offset + qint64(words) * 2 <= d.size());
        largest = std::max(largest, words);
        // Leaves the loop before the offset is advanced, so it still points at the end record when
        // the file's length is checked.
        if (function == 0x0000)
            break;
        if (function == 0x0F43) {
            ++bitmaps;
            QCOMPARE(U32(d, offset + 6), quint32(0x00CC0020)); // SRCCOPY
            QCOMPARE(int(U16(d, offset + 12)), f.height);     // source
            QCOMPARE(int(U16(d, offset + 14)), f.width);
            QCOMPARE(U16(d, offset + 16), quint16(0));
            QCOMPARE(U16(d, offset + 18), quint16(0));
            QCOMPARE(int(U16(d, offset + 20)), f.frameHeight); // destination: the frame
            QCOMPARE(int(U16(d, offset + 22)), f.frameWidth);
            QCOMPARE(U16(d, offset + 24), quint16(0));
            QCOMPARE(U16(d, offset + 26), quint16(0));
            // The record header of 6 bytes and 22 bytes of fields come before the bitmap.
            const qint64 dib = offset + 28;
            QCOMPARE(U32(d, dib), quint32(40));
            QCOMPARE(I32(d, dib + 4), f.width);
            QCOMPARE(I32(d, dib + 8), f.height);
            QCOMPARE(U16(d, dib + 14), quint16(24));
            QCOMPARE(U32(d, dib + 16), quint32(0));
            QCOMPARE(U32(d, dib + 32), quint32(0)); // no colour table
            // The bitmap must fill its record exactly. For the triangle that is 28 + 40 + 656 *
            // 153 = 100436 bytes, or 50218 words.
            QCOMPARE(qint64(words) * 2, 28 + 40 + qint64((f.width * 3 + 3) / 4 * 4) * f.height);
        } else {
            QVERIFY2(stateRecords.contains(function), qPrintable(QString::number(function, 16)));
        }
        offset += qint64(words) * 2;
    }
    // Tells a walk that met the end record from one that merely ran out of bytes.
    QCOMPARE(function, quint16(0x0000));
    QCOMPARE(offset + 6, qint64(d.size())); // the end record closes the file
    QCOMPARE(bitmaps, 1);
    // The header names the size in words of the largest record, which has to agree with the
    // largest one met on the way.
    QCOMPARE(U32(d, 34), largest);

    QString error;
    const QImage image = forms::ReadPlaceableMetafile(d, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), QSize(f.width, f.height));
}

void TestPictures::iconPaletteAndMask()
{
    const auto icon = ParseIcon(ReadFile(PicturePath("window_icon.ico")));
    QVERIFY(icon);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(QColor(icon->palette[size_t(i)]), QColor(kStandardPalette[i]));

    QSet<int> used;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Icons are traditionally drawn by combining the colours with the background under the
            // mask, where any index but 0 would tint or invert the background instead of leaving
            // it.
            if (icon->transparent[y][x])
                QVERIFY2(icon->index[y][x] == 0, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            else
                used.insert(icon->index[y][x]);
        }
    }
    // The last three rows are empty, so the drawing ends at y = 28.
    for (int y = 29; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            QVERIFY2(icon->transparent[y][x], qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    // Compared as whole sets: a colour too many fails, and so does one that is no longer used.
    const QSet<int> allowed = {White, Black, LightGrey, DarkGrey, DarkCyan, Yellow, Green, Cyan};
    QCOMPARE(used, allowed);
}

void TestPictures::iconShapes_data()
{
    // Single pixels that stand for the parts of the drawing, with x to the right and y down from
    // the top left corner. Together they would expose a flipped, shifted or wrongly coloured icon.
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("colour");
    // Transparent areas around the drawing.
    QTest::newRow("corner above and left of the book") << QPoint(0, 0) << int(Transparent);
    QTest::newRow("corner above the right cover") << QPoint(31, 0) << int(Transparent);
    QTest::newRow("notch at the top of the binding") << QPoint(15, 0) << int(Transparent);
    QTest::newRow("below the right half") << QPoint(26, 27) << int(Transparent);
    QTest::newRow("bottom right") << QPoint(31, 31) << int(Transparent);
    // The book.
    QTest::newRow("left page") << QPoint(8, 2) << int(White);
    QTest::newRow("left page text line") << QPoint(11, 8) << int(DarkGrey);
    QTest::newRow("right page") << QPoint(20, 3) << int(White);
    QTest::newRow("right page text line") << QPoint(20, 10) << int(DarkGrey);
    QTest::newRow("right page text line step") << QPoint(23, 11) << int(DarkGrey);
    QTest::newRow("right page right edge") << QPoint(26, 9) << int(LightGrey);
    QTest::newRow("right page lower shade") << QPoint(22, 18) << int(LightGrey);
    QTest::newRow("left cover strip") << QPoint(4, 9) << int(DarkCyan);
    QTest::newRow("right cover strip") << QPoint(30, 12) << int(DarkCyan);
    QTest::newRow("bottom cover strip") << QPoint(25, 22) << int(DarkCyan);
    QTest::newRow("page edges inside the bottom strip") << QPoint(25, 21) << int(White);
    QTest::newRow("pages under the right page") << QPoint(25, 20) << int(DarkGrey);
    // Black has palette index 0, the same index as masked pixels, so this row also checks that the
    // mask is clear here.
    QTest::newRow("book outline at the right") << QPoint(31, 12) << int(Black);
    QTest::newRow("ring of the binding") << QPoint(15, 7) << int(LightGrey);
    // The disc.
    QTest::newRow("hole of the disc") << QPoint(7, 21) << int(White);
    // The direct neighbour of the hole pixel in the same row, so the pair pins down an edge to the
    // exact column.
    QTest::newRow("ring around the hole") << QPoint(8, 21) << int(Black);
    QTest::newRow("rim of the disc") << QPoint(0, 22) << int(Black);
    QTest::newRow("disc surface") << QPoint(4, 21) << int(LightGrey);
}

void TestPictures::iconShapes()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, colour);
    const auto icon = ParseIcon(ReadFile(PicturePath("window_icon.ico")));
    QVERIFY(icon);
    // One comparison covers both cases, since at() answers -1 for a masked pixel and the palette
    // index otherwise.
    QCOMPARE(icon->at(pixel.x(), pixel.y()), colour);
}

void TestPictures::iconDecodesWithItsTransparency()
{
    const auto icon = ParseIcon(ReadFile(PicturePath("window_icon.ico")));
    QVERIFY(icon);
    // As the window gets it, through the run time's own reader.
    const QImage image = forms::LoadPicture(PicturePath("window_icon.ico")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            if (icon->transparent[y][x]) {
                // Only the alpha counts where the mask is set, as the colour of an invisible pixel
                // is of no interest.
                QCOMPARE(qAlpha(p), 0);
            } else {
                QCOMPARE(qAlpha(p), 255);
                // The expected colour comes from ParseIcon and the written-out palette, not from
                // the reader under test.
                QCOMPARE(QColor(p), QColor(kStandardPalette[icon->index[y][x]]));
            }
        }
    }
    const QIcon windowIcon = forms::LoadIcon(PicturePath("window_icon.ico"));
    QVERIFY(!windowIcon.isNull());
    // Being non-null is not enough: the icon must offer the original size, so that it need not be
    // scaled for it.
    QVERIFY(windowIcon.availableSizes().contains(QSize(32, 32)));

    // The menu icon of the desktop entry is the same drawing.
    const QString png = QFINDTESTDATA("../assets/trigtest.png");
    // The PNG is looked up in the source tree and the comparison is left out where it isn't found.
    if (!png.isEmpty())
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_ARGB32), image);
}

void TestPictures::iconReadsAsQtsIconReaderReadsIt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("window icon") << ReadFile(PicturePath("window_icon.ico"));
    // True outside a circle of radius about 6.3 around (8, 8): (14, 8) gives 36 and stays visible,
    // (15, 8) gives 49 and is masked.
    auto ring = [](int x, int y) { return (x - 8) * (x - 8) + (y - 8) * (y - 8) > 40; };
    // A chequerboard, where neighbours always differ, so bits taken in the wrong order show at
    // once.
    QTest::newRow("1 bit, 16 by 16") << IconFile(16, 16, 1, [](int x, int y) { return quint32((x ^ y) & 1); }, ring);
    // An odd width leaves half a byte unused at the end of the pixels and two bytes of padding
    // after it.
    QTest::newRow("4 bits, 19 by 17") << IconFile(19, 17, 4, [](int x, int y) { return quint32((x * 3 + y) % 16); }, ring);
    // Width 33 needs one bit more than a 32-bit mask unit, so the mask row grows to 8 bytes, and
    // the 8-bit colour row is padded from 33 to 36.
    QTest::newRow("8 bits, 33 by 9") << IconFile(33, 9, 8, [](int x, int y) { return quint32((x * 7 + y * 13) % 256); }, ring);
    QTest::newRow("nothing masked") << IconFile(8, 8, 4, [](int x, int) { return quint32(x); }, [](int, int) { return false; });
}

// Qt's ICO plugin read the window icon before; the run time's reader draws
// it the same, to the transparency of each pixel.
void TestPictures::iconReadsAsQtsIconReaderReadsIt()
{
    QFETCH(QByteArray, file);
    QString error;
    // The program's reader and Qt's get the same bytes.
    const QImage ours = forms::ReadIcon(file, &error);
    QVERIFY2(!ours.isNull(), qPrintable(error));
    const QImage qts = ReadByQt(file, "ico");
    QVERIFY(!qts.isNull());
    // Both sides are brought to one format first, because QImage's equality also compares formats.
    QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32_Premultiplied), qts);
}

void TestPictures::bitmapReadsAsQtsBmpReaderReadsIt_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const PictureFile& f : kFiles)
        if (f.kind == Kind::Bmp)
            QTest::newRow(f.name) << ReadFile(PicturePath(f.name));
    // Top-down rows: a negative height, the rows in reading order.
    const QByteArray bottomUp = ReadFile(PicturePath("bc_over_ba.bmp"));
    // Negates the height and reverses the order of the stored rows, which describes the same
    // picture in the other direction. File row 0 receives what was row 51.
    QByteArray topDown = bottomUp;
    const int width = 97, height = 52, stride = (width * 3 + 3) / 4 * 4;
    Put32(topDown, 22, quint32(-height));
    for (int row = 0; row < height; ++row)
        topDown.replace(54 + row * stride, stride, bottomUp.mid(54 + (height - 1 - row) * stride, stride));
    QTest::newRow("top-down") << topDown;
    // Pixels further on than the header ends, as the file header says.
    QByteArray gap = bottomUp.left(54) + QByteArray(10, '\x7F') + bottomUp.mid(54);
    // Points the file header at byte 64, past the 10 inserted ones. The filler is not zero, so a
    // reader that assumed the pixels at 54 would show it as colour.
    Put32(gap, 10, 64);
    // The file size field has to follow the added bytes, so that the gap stays the only unusual
    // thing about the file.
    Put32(gap, 2, quint32(gap.size()));
    QTest::newRow("gap before the pixels") << gap;
}

void TestPictures::bitmapReadsAsQtsBmpReaderReadsIt()
{
    QFETCH(QByteArray, file);
    QString error;
    // Reading has two steps: the check works out a layout from the headers, and DecodeDib then
    // takes the pixels from the same bytes by that layout. The layout must only be used if the
    // check succeeded.
    const std::optional<forms::DibLayout> layout = forms::CheckBmpFile(file, &error);
    QVERIFY2(layout, qPrintable(error));
    const QImage ours = forms::DecodeDib(file, *layout);
    QVERIFY(!ours.isNull());
    QCOMPARE(ours.format(), QImage::Format_RGB32);
    QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32_Premultiplied), ReadByQt(file, "bmp"));
}

// A picture's size comes from its headers; the pixels wait for the first
// drawing, and are then those the whole file gives.
void TestPictures::sizeIsKnownBeforeDecoding()
{
    QFETCH(int, row);
    const PictureFile& f = kFiles[row];
    // Opening is enough to know the size. The bitmaps and metafiles must still report that they
    // are not decoded at this point.
    const forms::Picture picture = forms::Picture::Open(PicturePath(f.name));
    QCOMPARE(picture.size(), QSize(f.width, f.height));
    // An icon is small, and decoded as it is read.
    QCOMPARE(picture.isDecoded(), f.kind == Kind::Ico);
    // Asking for the image triggers the decoding, although the picture is const; the state is
    // therefore checked before this call and again after it.
    const QImage image = picture.image();
    QVERIFY(picture.isDecoded());
    QCOMPARE(image, forms::LoadPicture(PicturePath(f.name)));
    QCOMPARE(image.size(), QSize(f.width, f.height));
}

void TestPictures::triangleVertexDots_data()
{
    QTest::addColumn<QPoint>("vertex");
    QTest::newRow("A") << kA;
    QTest::newRow("B") << kB;
    QTest::newRow("C") << kC;
}

void TestPictures::triangleVertexDots()
{
    QFETCH(QPoint, vertex);
    // The vertex constants themselves must hit red, which ties the coordinates used by the other
    // triangle tests to the drawing.
    QCOMPARE(QColor(triangle_.pixel(vertex)), kVertexRed);
    // A small dot: red core of 3 or 4 pixels, ringed in black.
    int red = 0;
    for (int y = vertex.y() - 3; y <= vertex.y() + 3; ++y)
        for (int x = vertex.x() - 3; x <= vertex.x() + 3; ++x)
            red += QColor(triangle_.pixel(x, y)) == kVertexRed;
    // The count covers the 7 by 7 pixels around the vertex.
    QVERIFY(red == 3 || red == 4);
    // Counts pairs of a red pixel and a black neighbour, so one black pixel can count twice. A red
    // square of 2 by 2 has 8 such pairs.
    int ring = 0;
    for (int y = vertex.y() - 3; y <= vertex.y() + 3; ++y) {
        for (int x = vertex.x() - 3; x <= vertex.x() + 3; ++x) {
            if (QColor(triangle_.pixel(x, y)) != kVertexRed)
                continue;
            for (QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
                const QColor c(triangle_.pixel(n));
                QVERIFY2(c == kVertexRed || c == QColor(Qt::black), "core not ringed in black");
                ring += c == QColor(Qt::black);
            }
        }
    }
    QVERIFY(ring >= 6);
}

void TestPictures::triangleSidesAreNavyLines_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("AC") << kA << kC;
    QTest::newRow("CB") << kC << kB;
    QTest::newRow("AB") << kA << kB;
}

void TestPictures::triangleSidesAreNavyLines()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    // Between the dots every step along the side meets navy: one pixel wide,
    // no smoothing (no blend of navy and white beside it).
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    // Leaves out three steps at each end, where the vertex dots cover the line.
    for (int i = 3; i <= steps - 3; ++i) {
        const double t = double(i) / steps;
        // Rounds to the nearest pixel. Halfway along AB, at step 85, this gives x = 108 and y =
        // 76.5 rounded to 77.
        const int x = int(std::lround(from.x() + t * (to.x() - from.x())));
        const int y = int(std::lround(from.y() + t * (to.y() - from.y())));
        if (from.x() == to.x() || from.y() == to.y()) {
            QCOMPARE(QColor(triangle_.pixel(x, y)), kNavy);
        } else {
            // A slanted line may have been rounded to the pixel above or below the computed one,
            // so one row either way is allowed.
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy)
                found |= QColor(triangle_.pixel(x, y + dy)) == kNavy;
            QVERIFY2(found, qPrintable(QStringLiteral("no navy near (%1, %2)").arg(x).arg(y)));
        }
    }
    // The straight sides have white on both sides of them.
    if (from.x() == to.x()) {
        // Row 60 lies between the dot at A and the square mark at C, clear of the letter beside
        // this side.
        QCOMPARE(QColor(triangle_.pixel(from.x() - 1, 60)), QColor(Qt::white));
        QCOMPARE(QColor(triangle_.pixel(from.x() + 1, 60)), QColor(Qt::white));
    } else if (from.y() == to.y()) {
        // Column 80 lies to the right of the square mark and to the left of the letter under this
        // side.
        QCOMPARE(QColor(triangle_.pixel(80, from.y() - 1)), QColor(Qt::white));
        QCOMPARE(QColor(triangle_.pixel(80, from.y() + 1)), QColor(Qt::white));
    }
}

void TestPictures::triangleRightAngleSquareAtC()
{
    // The mark runs from side AC at x = 23 to its corner at (36, 114) and down to side CB at y =
    // 126, which makes it 13 pixels wide and 12 high.
    for (int x = 23; x <= 36; ++x)
        QCOMPARE(QColor(triangle_.pixel(x, 114)), kNavy);
    for (int y = 114; y <= 126; ++y)
        QCOMPARE(QColor(triangle_.pixel(36, y)), kNavy);
    // Inside the square is white, and the mark does not cross out of it.
    QCOMPARE(QColor(triangle_.pixel(30, 120)), QColor(Qt::white));
    // One pixel beyond the corner to the right, one above it, and one below the base line.
    QCOMPARE(QColor(triangle_.pixel(37, 114)), QColor(Qt::white));
    QCOMPARE(QColor(triangle_.pixel(36, 113)), QColor(Qt::white));
    QCOMPARE(QColor(triangle_.pixel(36, 127)), QColor(Qt::white));
}

void TestPictures::triangleAngleArcs()
{
    // Green pixels by their distance from A and from B: one arc at A, two at B.
    std::map<int, int> fromA, fromB;
    for (int y = 0; y < triangle_.height(); ++y) {
        for (int x = 0; x < triangle_.width(); ++x) {
            if (QColor(triangle_.pixel(x, y)) != kArcGreen)
                continue;
            const double da = std::hypot(x - kA.x(), y - kA.y());
            const double db = std::hypot(x - kB.x(), y - kB.y());
            // A and B are almost 197 pixels apart, so no pixel can be near both and the choice
            // below is unambiguous.
            QVERIFY2(da < 20 || db < 35, "green away from the angles");
            // Every arc pixel lies inside the triangle.
            QVERIFY(x > kA.x() && y < kC.y());
            if (da < 20)
                ++fromA[int(std::lround(da))];
            else
                ++fromB[int(std::lround(db))];
        }
    }
    int nearA = 0;
    for (auto [r, n] : fromA) {
        // Accepts the radii 15 to 17, as the pixels of a drawn circle scatter around the true
        // radius.
        QVERIFY2(std::abs(r - 16) <= 1, qPrintable(QString::number(r)));
        nearA += n;
    }
    int near24 = 0, near31 = 0;
    for (auto [r, n] : fromB) {
        // Accepts 23 to 25 and 30 to 32. The two bands do not touch, so each pixel belongs to
        // exactly one arc.
        QVERIFY2(std::abs(r - 24) <= 1 || std::abs(r - 31) <= 1, qPrintable(QString::number(r)));
        (std::abs(r - 24) <= 1 ? near24 : near31) += n;
    }
    // An arc of 60 degrees at radius 16 is about 16 pixels; of 30 degrees at 24 and 31, 12 and 16.
    QVERIFY(nearA >= 10);
    QVERIFY(near24 >= 8);
    QVERIFY(near31 >= 10);
}

void TestPictures::triangleUsesOnlyItsColours()
{
    int white = 0;
    for (int y = 0; y < triangle_.height(); ++y) {
        for (int x = 0; x < triangle_.width(); ++x) {
            const QRgb p = triangle_.pixel(x, y);
            const QColor c(p);
            // Covers black, white and the shades that smooth the letters; the lines, arcs and dots
            // have exact colours.
            const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            QVERIFY2(grey || c == kNavy || c == kArcGreen || c == kVertexRed,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(c.name())));
            // The comparison includes the alpha byte, so only opaque white counts.
            white += p == qRgb(255, 255, 255);
        }
    }
    // Opaque white ground, no border.
    QVERIFY(white > triangle_.width() * triangle_.height() * 9 / 10);
    for (int x = 0; x < triangle_.width(); ++x) {
        QCOMPARE(triangle_.pixel(x, 0), qRgb(255, 255, 255));
        QCOMPARE(triangle_.pixel(x, triangle_.height() - 1), qRgb(255, 255, 255));
    }
}

void TestPictures::triangleLetters_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("height");
    // QRect built from two points includes both corners, so box(18, 13, 26, 21) is 9 pixels wide
    // and 9 high, which agrees with the height column.
    auto box = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    QTest::newRow("A") << box(18, 13, 26, 21) << 9;
    QTest::newRow("C") << box(15, 130, 23, 138) << 9;
    QTest::newRow("B") << box(195, 130, 203, 138) << 9;
    QTest::newRow("b") << box(12, 71, 18, 79) << 9;
    QTest::newRow("a") << box(102, 133, 108, 139) << 7;
    QTest::newRow("c") << box(113, 67, 120, 73) << 7;
    QTest::newRow("alpha") << box(32, 46, 41, 51) << 6;
    QTest::newRow("beta") << box(149, 111, 158, 120) << 10;
}

void TestPictures::triangleLetters()
{
    QFETCH(QRect, box);
    QFETCH(int, height);
    // Dark ink within the box (a pixel of smoothing around it allowed), and
    // rows of ink spanning about the letter's height.
    int top = -1, bottom = -1, dark = 0;
    // Looks two pixels beyond the box, while only one is allowed to hold ink. Ink in the outer
    // ring means that the letter has moved or grown, and fails.
    for (int y = box.top() - 2; y <= box.bottom() + 2; ++y) {
        for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
            const QRgb p = triangle_.pixel(x, y);
            if (!IsGreyInk(p))
                continue;
            QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(x, y),
                     qPrintable(QStringLiteral("ink at (%1, %2) outside the box").arg(x).arg(y)));
            // Rows are scanned downwards, so the first ink sets the top and the latest ink the
            // bottom.
            if (top < 0)
                top = y;
            bottom = y;
            dark += qRed(p) < 64;
        }
    }
    // Also catches an empty box, where top and bottom are both still -1.
    QVERIFY(dark >= 3);
    QVERIFY2(std::abs((bottom - top + 1) - height) <= 1, qPrintable(QString::number(bottom - top + 1)));
}

void TestPictures::drawingMakesHypotenuseSideCTheOnlyFittingAnswer()
{
    // Read the drawing: vertex dots, named by the nearest capital letter;
    // side letters, each naming the side it stands nearest to.
    const std::vector<QPointF> dots = RedDots(triangle_);
    QCOMPARE(dots.size(), size_t(3));
    const std::map<QString, QRect> capitals = {
        {"A", QRect(QPoint(18, 13), QPoint(26, 21))},
        {"B", QRect(QPoint(195, 130), QPoint(203, 138))},
        {"C", QRect(QPoint(15, 130), QPoint(23, 138))},
    };
    std::map<QString, QPointF> vertex;
    for (const auto& [name, box] : capitals) {
        const auto ink = InkCentre(triangle_, box);
        QVERIFY2(ink, qPrintable(name));
        // Points into dots, which must not change while the pointer is in use.
        const QPointF* nearest = nullptr;
        for (const QPointF& dot : dots) {
            if (!nearest || QLineF(*ink, dot).length() < QLineF(*ink, *nearest).length())
                nearest = &dot;
        }
        vertex[name] = *nearest;
    }
    // Each capital chose its dot independently, so two could have chosen the same one. Distinct
    // vertices also keep the lengths divided by below from being zero.
    QVERIFY(QLineF(vertex["A"], vertex["B"]).length() > 1);
    QVERIFY(QLineF(vertex["B"], vertex["C"]).length() > 1);
    QVERIFY(QLineF(vertex["A"], vertex["C"]).length() > 1);

    // The right angle: at the vertex where the sides meet square, and where
    // the square mark stands in the corner.
    QString rightAngle;
    for (const auto& [name, p] : vertex) {
        QPointF others[2];
        int n = 0;
        for (const auto& [otherName, q] : vertex)
            if (otherName != name)
                others[n++] = q - p;
        // The cosine is 0 for a right angle. At C the legs run straight up and straight right and
        // give 0; at A it is about 0.5.
        const double cosine = QPointF::dotProduct(others[0], others[1]) /
                              (QLineF({}, others[0]).length() * QLineF({}, others[1]).length());
        // Allows about half a degree, since the dot centres are averages and need not fall on
        // whole pixels.
        if (std::abs(cosine) < 0.01)
            rightAngle = name;
    }
    QCOMPARE(rightAngle, QString("C"));
    QCOMPARE(QColor(triangle_.pixel(36, 114)), kNavy); // the corner of the square mark
    const QString hypotenuse = "AB"; // the side not touching the right angle
    QVERIFY(QLineF(vertex["A"], vertex["B"]).length() > QLineF(vertex["A"], vertex["C"]).length());
    QVERIFY(QLineF(vertex["A"], vertex["B"]).length() > QLineF(vertex["B"], vertex["C"]).length());

    const std::map<QString, QRect> sideLetters = {
        {"a", QRect(QPoint(102, 133), QPoint(108, 139))},
        {"b", QRect(QPoint(12, 71), QPoint(18, 79))},
        {"c", QRect(QPoint(113, 67), QPoint(120, 73))},
    };
    // Each name has its letters in alphabetical order; the answers are brought to the same order
    // before they are looked up here.
    const QStringList sides = {"AB", "BC", "AC"};
    std::map<QString, QString> sideOfLetter;
    for (const auto& [letter, box] : sideLetters) {
        const auto ink = InkCentre(triangle_, box);
        QVERIFY2(ink, qPrintable(letter));
        QString nearest;
        double best = 1e9;
        for (const QString& side : sides) {
            // The two letters of a side's name are its end points, so the distance is taken to the
            // drawn side and not to the line extended beyond it.
            const double d = DistanceToSegment(*ink, vertex[side.left(1)], vertex[side.right(1)]);
            if (d < best) {
                best = d;
                nearest = side;
            }
        }
        sideOfLetter[letter] = nearest;
    }
    // Each side bears the small letter of the vertex opposite it.
    QCOMPARE(sideOfLetter["a"], QString("BC"));
    QCOMPARE(sideOfLetter["b"], QString("AC"));
    QCOMPARE(sideOfLetter["c"], QString("AB"));

    // Now the answers of question 9: an answer fits when every side it names
    // has the role it gives.
    const questions::Question* q = questions::QuestionByNumber(9);
    // The pointer is checked before anything is read through it.
    QVERIFY(q);
    QVERIFY(q->ShowsTriangle);
    std::vector<int> fitting;
    for (int option = 1; option <= 4; ++option) {
        // Options are numbered from 1, the texts from 0.
        const QString text = ToQString(q->AnswerTexts[size_t(option - 1)]);
        bool fits = true;
        int claims = 0;
        // An answer is a list of claims parted by semicolons; empty pieces, as after a closing
        // semicolon, do not count.
        for (const QString& claim : text.split(';', Qt::SkipEmptyParts)) {
            const QStringList parts = claim.split('-');
            // A claim is a side and a role with one hyphen between them. Anything else fails the
            // test instead of being passed over.
            QCOMPARE(parts.size(), 2);
            QString side = Normalised(parts[0].trimmed());
            const QString role = parts[1].trimmed();
            QVERIFY2(role == QString::fromUtf8("катет") || role == QString::fromUtf8("гипотенуза"),
                     qPrintable(role));
            // A single letter is a side's own name and is resolved through what the drawing
            // showed; two letters are the ends of the side.
            if (side.size() == 1) {
                QVERIFY2(sideOfLetter.count(side), qPrintable(side));
                side = sideOfLetter[side];
            }
            // Puts the ends in alphabetical order, so CA and AC are the same side.
            std::sort(side.begin(), side.end());
            QVERIFY2(sides.contains(side), qPrintable(side));
            // True when the claim calls the side a hypotenuse exactly if it is AB. A leg given as
            // a leg therefore fits, and a single wrong claim spoils the whole answer.
            fits &= (role == QString::fromUtf8("гипотенуза")) == (side == hypotenuse);
            ++claims;
        }
        // Without this an answer with no claims would count as fitting, since nothing in it could
        // be wrong.
        QCOMPARE(claims, 3);
        if (fits)
            fitting.push_back(option);
    }
    // Compares the whole list, so the marked option must fit and no other option may.
    QCOMPARE(fitting, std::vector<int>{q->RightOption});
    // Checks the text as well as the number, so reordering the options without moving the mark is
    // noticed.
    QCOMPARE(q->AnswerTexts[size_t(q->RightOption - 1)], questions::AnswerHypotenuseSideC);
}

void TestPictures::unshownPicturesAreGreyOnWhite_data()
{
    QTest::addColumn<QString>("name");
    // The pictures of kFiles apart from the icon and the triangle, which have tests of their own.
    for (const char* name : {"formulas.wmf", "bc_over_ba.bmp", "bc_over_ac.wmf", "scalene_triangle.bmp",
                             "side_ratios_crop.bmp", "side_ratios.bmp"})
        QTest::newRow(name) << QString(name);
}

void TestPictures::unshownPicturesAreGreyOnWhite()
{
    QFETCH(QString, name);
    const QImage image = forms::LoadPicture(PicturePath(name));
    QVERIFY(!image.isNull());
    int white = 0, black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Holds for each pixel without tolerance, as smoothing between black and white yields
            // only greys.
            QVERIFY2(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p),
                     qPrintable(QStringLiteral("(%1, %2) has colour").arg(x).arg(y)));
            white += qRed(p) == 255;
            black += qRed(p) < 64;
        }
    }
    const int all = image.width() * image.height();
    // Whole-number arithmetic: for the 97 by 52 bitmap, more than 3783 of 5044 pixels must be pure
    // white.
    QVERIFY(white > all * 3 / 4);
    QVERIFY(black > 40); // something is drawn, in black
}

// Creates the application object before the tests run, which the icons built here need for their
// pixmaps.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
