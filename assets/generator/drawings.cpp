/*
 * Paints a book-and-disc icon and seven pictures of triangles and formulas, each returned as a
 * QImage. Text passes through Type, which turns a string into filled outlines; the run and
 * fraction helpers return the x where the next piece starts, so a formula is built left to right
 * by feeding one result into the next call. FindFonts has to succeed before the font-based
 * drawings run, because they build their Type objects from its paths without checking them again.
 * The icon needs no fonts, but its pixels must keep to the sixteen palette colours that
 * IconImage16 accepts.
 */
#include "drawings.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace generator {
namespace {

// ---------------------------------------------------------------- fonts

QString FirstExisting(const QStringList& candidates)
{
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    // An empty string means no candidate exists; FindFonts tests for exactly that.
    return {};
}

// Both folders end in a slash because file names are appended to them directly.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");

// A face at one pixel size; text is drawn as filled outlines, unhinted, so
// the result depends only on the font file.
class Type {
public:
    Type(const QString& file, qreal pixelSize)
        : font_(file, pixelSize, QFont::PreferNoHinting)
    {
    }

    bool isValid() const { return font_.isValid(); }
    qreal capHeight() const { return font_.capHeight(); }
    qreal xHeight() const { return font_.xHeight(); }

    // The outline of `text` with its baseline origin at (0, 0).
    QPainterPath path(const QString& text, qreal* advance = nullptr) const
    {
        // This lookup does no shaping and the advances carry no kerning, so a string measures the
        // sum of its single glyphs.
        const QList<quint32> glyphs = font_.glyphIndexesForString(text);
        const QList<QPointF> advances = font_.advancesForGlyphIndexes(glyphs);
        QPainterPath result;
        qreal x = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // A glyph is moved right by the advances before it: with advances of 10 and 12, the
            // third glyph starts at x = 22.
            result.addPath(font_.pathForGlyph(glyphs[i]).translated(x, 0));
            x += advances[i].x();
        }
        if (advance)
            *advance = x;
        return result;
    }

    // Builds the whole outline just to obtain its advance, so a measured width agrees with the
    // distance DrawRuns moves for the same text.
    qreal width(const QString& text) const
    {
        qreal advance = 0;
        path(text, &advance);
        return advance;
    }

private:
    QRawFont font_;
};

// ---------------------------------------------------------------- helpers

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill has to come before any painting.
    image.fill(Qt::white);
    return image;
}

void FillText(QPainter& painter, const QPainterPath& path, const QColor& colour = Qt::black)
{
    // Smoothing is switched on for the text alone; save and restore hand the painter back with the
    // caller's setting, which DrawTriangle and others leave off.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, colour);
    painter.restore();
}

// Draws one letter scaled to fit the pixel box (x1, y1)-(x2, y2), both
// corners inclusive, keeping its proportions and centring it in the box.
void LetterInBox(QPainter& painter, const Type& type, const QString& letter, int x1, int y1,
                 int x2, int y2)
{
    const QPainterPath glyph = type.path(letter);
    // The bounds of the outline itself, not the advance, so side bearings do not shift the letter.
    // Both dimensions are divisors below, so the letter must have visible ink; a space would not
    // do.
    const QRectF ink = glyph.boundingRect();
    // The + 1 turns inclusive corners into a size: 18 to 26 covers 9 pixels, not 8.
    const QRectF box(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    // The tighter direction decides. Ink of 20 x 30 in a 9 x 9 box gives min(0.45, 0.3) = 0.3, so
    // the letter becomes 6 x 9.
    const qreal scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    // QTransform applies the last call first: the ink centre moves to the origin, is scaled there,
    // then moves to the box centre. In another order the scale would also move the letter.
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(scale, scale);
    transform.translate(-ink.center().x(), -ink.center().y());
    FillText(painter, transform.map(glyph));
}

// A piece of a formula: text in one face.
struct Run {
    QString text;
    // Not owned: the Type must outlive the runs that point to it. Here both are locals of the same
    // drawing function.
    const Type* type;
};
using Runs = std::vector<Run>;

qreal RunsWidth(const Runs& runs)
{
    qreal width = 0;
    for (const Run& run : runs)
        width += run.type->width(run.text);
    return width;
}

// Draws the runs from `x` on `baseline`; returns where the next piece starts.
qreal DrawRuns(QPainter& painter, qreal x, qreal baseline, const Runs& runs)
{
    for (const Run& run : runs) {
        qreal advance = 0;
        const QPainterPath path = run.type->path(run.text, &advance);
        FillText(painter, path.translated(x, baseline));
        x += advance;
    }
    return x;
}

// A built-up fraction with its bar on `axis`, starting at `x`; returns
// where the next piece starts.
qreal DrawFraction(QPainter& painter, qreal x, qreal axis, const Runs& numerator,
                   const Runs& denominator, qreal capHeight)
{
    // Space by which the bar extends past the wider part on either side. DrawFormulas adds the
    // resulting 4 pixels by hand when it centres a fraction, so the two must change together.
    const qreal overhang = 2;
    const qreal numeratorWidth = RunsWidth(numerator);
    const qreal denominatorWidth = RunsWidth(denominator);
    const qreal width = std::max(numeratorWidth, denominatorWidth) + 2 * overhang;
    // Clear space between bar and text. A cap height of 10 gives a gap of 4: the numerator's
    // baseline lies at axis - 4 and the denominator's at axis + 15, which puts the tops of its
    // capitals at axis + 5, 4 below a one-pixel bar.
    const qreal gap = std::round(capHeight * 0.3) + 1;
    // Half the spare width goes on either side, so the narrower part is centred over or under the
    // wider one.
    DrawRuns(painter, x + (width - numeratorWidth) / 2, axis - gap, numerator);
    DrawRuns(painter, x + (width - denominatorWidth) / 2, axis + gap + 1 + capHeight,
             denominator);
    // The bar grows with the text but stays at least one pixel thick: cap height 10 gives 1, cap
    // height 18 gives 2. It extends downwards from the axis.
    const qreal thickness = std::max<qreal>(1, std::round(capHeight / 12));
    painter.fillRect(QRectF(x, axis, width, thickness), Qt::black);
    return x + width;
}

// The small handle of a drawing program's selection frame.
void SelectionHandle(QPainter& painter, QPointF centre)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(Qt::white);
    // Callers put the centre in the middle of a border pixel, so the part of the circle beyond the
    // image is cut off.
    painter.drawEllipse(centre, 3.5, 3.5);
    painter.restore();
}

// ---------------------------------------------------------------- icon

// The standard palette colours the icon uses.
const QColor kBlack(0, 0, 0);
// These colours must stay entries of Windows16Palette; IconImage16 rejects the icon when an opaque
// pixel has another colour.
const QColor kDarkCyan(0, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kWhite(255, 255, 255);

// Draws pixel runs whose end coordinates are inclusive: row(27, 31, 2, c) fills five pixels. It
// keeps a reference to the painter, which must outlive it.
class PixelPen {
public:
    explicit PixelPen(QPainter& painter) : painter_(painter) {}
    void row(int x1, int x2, int y, const QColor& c) { painter_.fillRect(x1, y, x2 - x1 + 1, 1, c); }
    void column(int x, int y1, int y2, const QColor& c) { painter_.fillRect(x, y1, 1, y2 - y1 + 1, c); }
    void dot(int x, int y, const QColor& c) { painter_.fillRect(x, y, 1, 1, c); }

private:
    QPainter& painter_;
};

// Paints back to front: covers first, then pages, then binding, with later calls replacing pixels
// of earlier ones. Pixels not touched here keep the transparent background.
void DrawBook(QPainter& painter)
{
    PixelPen pen(painter);

    // Right cover: the cover strip, a white line of page edges inside it and
    // the dark edges of the pages under the right page.
    pen.row(27, 31, 2, kBlack);
    pen.column(31, 2, 23, kBlack);
    pen.row(20, 31, 23, kBlack);
    // The strips step inwards by one pixel, from black at column 31 through cyan at 30 and white
    // at 29 to grey at 28.
    pen.column(30, 3, 22, kDarkCyan);
    pen.row(21, 30, 22, kDarkCyan);
    pen.column(29, 3, 21, kWhite);
    pen.row(20, 29, 21, kWhite);
    pen.column(28, 3, 20, kDarkGrey);
    pen.row(19, 28, 20, kDarkGrey);
    pen.dot(19, 21, kBlack);
    pen.dot(20, 22, kBlack);

    // Right page.
    pen.row(18, 27, 0, kBlack);
    pen.column(27, 0, 19, kBlack);
    pen.row(17, 27, 19, kBlack);
    // Unlike PixelPen, fillRect takes a width and height: this covers x 18 to 25 and y 1 to 17,
    // leaving column 26 and row 18 for the grey edge.
    painter.fillRect(18, 1, 8, 17, kWhite);
    pen.column(26, 1, 18, kLightGrey);
    pen.row(18, 26, 18, kLightGrey);
    // A line of writing is drawn in two halves, the right one a pixel lower, so that it slants: at
    // y = 6 the left half lies in row 6 and the right half in row 7.
    for (int y : {6, 10, 14}) {
        pen.row(19, 21, y, kDarkGrey);
        pen.row(22, 24, y + 1, kDarkGrey);
    }

    // Left cover.
    pen.row(3, 5, 2, kBlack);
    pen.column(3, 2, 15, kBlack);
    pen.column(4, 3, 14, kDarkCyan);
    pen.column(5, 3, 14, kWhite);
    pen.row(3, 13, 15, kBlack);

    // Left page.
    pen.row(6, 13, 0, kBlack);
    pen.column(6, 0, 15, kBlack);
    painter.fillRect(7, 1, 7, 14, kWhite);
    for (int y : {4, 8, 11})
        pen.row(9, 13, y, kDarkGrey);

    // Binding: the top edge dips between the pages, the gutter shows dark
    // between the rings.
    pen.dot(14, 1, kBlack);
    pen.dot(17, 1, kBlack);
    pen.row(14, 17, 2, kBlack);
    pen.column(13, 16, 18, kBlack);
    // The gutter is filled first because the rings below replace parts of it.
    for (int y = 3; y <= 18; ++y) {
        pen.dot(14, y, kBlack);
        pen.row(15, 16, y, kDarkGrey);
        pen.dot(17, y, kBlack);
    }
    // Rings start at rows 3, 7, 11, 15 and 19 and take two rows, a light one above a dark one. The
    // last therefore reaches row 20, below the gutter's end at 18.
    for (int y = 3; y <= 19; y += 4) {
        pen.dot(13, y, kDarkGrey);
        pen.row(14, 17, y, kLightGrey);
        pen.dot(18, y, kDarkGrey);
        pen.dot(13, y + 1, kBlack);
        pen.row(14, 17, y + 1, kDarkGrey);
        pen.dot(18, y + 1, kBlack);
    }
}

void DrawDisc(QImage& image)
{
    // The disc fills the box x 0..14, y 15..28.
    const double cx = 7.5, cy = 22.0, rx = 7.5, ry = 7.0;
    // Tests the pixel's centre, hence the 0.5. For (0, 21), dx is -0.93 and dy -0.07, so the sum
    // is 0.88 and the pixel belongs to the disc; for the corner (0, 15) the sum is 1.73 and it
    // does not.
    auto inside = [&](int x, int y) {
        const double dx = (x + 0.5 - cx) / rx;
        const double dy = (y + 0.5 - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    // A rim pixel is inside but has a neighbour above, below, left or right that is not. This is
    // pure arithmetic, so neighbours beyond the image, such as x = -1, can be asked about.
    auto rim = [&](int x, int y) {
        return inside(x, y) &&
               (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
    };

    // The coloured lines go to a separate transparent layer, so that the loop below can put them
    // above the shading and under the rim. Nonzero alpha marks a pixel that a line touched.
    QImage band(image.size(), QImage::Format_ARGB32);
    band.fill(Qt::transparent);
    {
        QPainter painter(&band);
        // Smoothing would blend the line colours into shades outside the palette.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Width 0 is a cosmetic pen, one pixel wide. The later cyan and green lines win where they
        // share a pixel with an earlier one.
        painter.setPen(QPen(kYellow, 0));
        painter.drawLine(5, 15, 12, 25);
        painter.setPen(QPen(kCyan, 0));
        painter.drawLine(4, 16, 11, 26);
        painter.setPen(QPen(kGreen, 0));
        painter.drawLine(3, 17, 10, 27);
    }

    for (int y = 15; y <= 28; ++y) {
        for (int x = 0; x <= 14; ++x) {
            if (!inside(x, y))
                continue;
            QColor colour = kLightGrey;
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            const double r = std::sqrt(dx * dx + dy * dy);
            // With y growing downwards, a large dx + dy means the lower right. Pixel (12, 24) has
            // dx 0.67 and dy 0.36, so r is 0.76 and the sum 1.02: shaded. Pixels near the centre
            // fail the test on r.
            if (r > 0.6 && dx + dy > 0.35)
                colour = kDarkGrey; // shade on the side away from the light
            if (qAlpha(band.pixel(x, y)) != 0)
                colour = band.pixelColor(x, y);
            // Tested last so that the black outline stays closed where shading or a coloured line
            // reaches the edge.
            if (rim(x, y))
                colour = kBlack;
            image.setPixelColor(x, y, colour);
        }
    }
    // Glints.
    for (QPoint p : {QPoint(10, 18), QPoint(11, 19), QPoint(3, 24), QPoint(4, 25)})
        image.setPixelColor(p, kWhite);
    // The hole: a white pixel in a black ring.
    for (int y = 20; y <= 22; ++y)
        for (int x = 6; x <= 8; ++x)
            image.setPixelColor(x, y, kBlack);
    // Set after the black 3 x 3 square, which would otherwise cover it. The hole is opaque white,
    // not transparent.
    image.setPixelColor(7, 21, kWhite);
}

// ---------------------------------------------------------------- triangle

void VertexDot(QImage& image, QPoint p)
{
    // The dot writes columns x - 1 to x + 2 and rows y - 2 to y + 1, so the vertex needs that much
    // room inside the image.
    const QColor core(178, 0, 0);
    // A 2x2 core holding the vertex pixel in its lower left, in a ring
    // without corners.
    for (int y = p.y() - 2; y <= p.y() + 1; ++y) {
        for (int x = p.x() - 1; x <= p.x() + 2; ++x) {
            const bool corner = (y == p.y() - 2 || y == p.y() + 1) && (x == p.x() - 1 || x == p.x() + 2);
            if (corner)
                continue;
            // For the vertex (23, 27) the core is x 23 to 24, y 26 to 27, and the surrounding box
            // is x 22 to 25, y 25 to 28.
            const bool inCore = y >= p.y() - 1 && y <= p.y() && x >= p.x() && x <= p.x() + 1;
            image.setPixelColor(x, y, inCore ? core : QColor(Qt::black));
        }
    }
}

// Qt's arc angle, in sixteenths of a degree, of the direction from `from` to `to`.
int ArcAngle(QPointF from, QPointF to)
{
    // The y difference is negated because image y grows downwards while Qt's angles grow
    // counterclockwise. Straight down is -90 degrees, or -1440.
    const double degrees = std::atan2(-(to.y() - from.y()), to.x() - from.x()) * 180.0 / std::numbers::pi;
    return int(std::lround(degrees * 16));
}

void Arc(QPainter& painter, QPoint centre, int radius, int startAngle, int spanAngle)
{
    // The square around the centre has sides of twice the radius. A positive span runs
    // counterclockwise from the start angle.
    painter.drawArc(QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                    startAngle, spanAngle);
}

} // namespace

// Both pointers must be valid. On failure `fonts` may be partly filled, and `error` is written
// just then.
bool FindFonts(Fonts* fonts, QString* error)
{
    // The four faces are looked up independently, with DejaVu preferred, so a machine may end up
    // with a mixture of the two families.
    fonts->sansItalic = FirstExisting({kDejaVu + "DejaVuSans-Oblique.ttf", kLiberation + "LiberationSans-Italic.ttf"});
    fonts->sansUpright = FirstExisting({kDejaVu + "DejaVuSans.ttf", kLiberation + "LiberationSans-Regular.ttf"});
    fonts->serifUpright = FirstExisting({kDejaVu + "DejaVuSerif.ttf", kLiberation + "LiberationSerif-Regular.ttf"});
    fonts->serifItalic = FirstExisting({kDejaVu + "DejaVuSerif-Italic.ttf", kLiberation + "LiberationSerif-Italic.ttf"});
    const struct {
        // Refers to the string inside `fonts` rather than copying it.
        const QString& file;
        const char* what;
    } needed[] = {
        {fonts->sansItalic, "an italic sans-serif font (fonts-dejavu-extra)"},
        {fonts->sansUpright, "a sans-serif font (fonts-dejavu-core)"},
        {fonts->serifUpright, "a serif font (fonts-dejavu-core)"},
        {fonts->serifItalic, "an italic serif font (fonts-dejavu-extra)"},
    };
    for (const auto& font : needed) {
        if (font.file.isEmpty()) {
            *error = QStringLiteral("missing %1").arg(QLatin1String(font.what));
            return false;
        }
        // An existing file may still not be loadable as a font. The size 12 serves this test
        // alone.
        if (!Type(font.file, 12).isValid()) {
            *error = QStringLiteral("cannot load %1").arg(font.file);
            return false;
        }
    }
    return true;
}

QImage DrawWindowIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The block ends this painter before DrawDisc writes pixels into the same image directly.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawBook(painter);
    }
    // The disc comes after the book because it overlaps the lower edge of the left cover and must
    // lie in front.
    DrawDisc(image);
    return image;
}

QImage DrawTriangle(const Fonts& fonts)
{
    QImage image = WhiteImage(218, 153);
    // The right angle is at c: a and c share x = 23, c and b share y = 126. The legs measure 99
    // and 170 pixels.
    const QPoint a(23, 27), c(23, 126), b(193, 126);
    const QColor navy(0, 0, 52), green(0, 52, 0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The arcs first: the sides are drawn whole over their ends.
        painter.setPen(QPen(green, 0));
        // From a, the direction to c is -1440 and the direction to b is -483 (about -30.2
        // degrees). The span is therefore 957, a sweep of nearly 60 degrees counterclockwise
        // between the two sides.
        const int down = ArcAngle(a, c);
        Arc(painter, a, 16, down, ArcAngle(a, b) - down);
        const int alongBa = ArcAngle(b, a);
        // The direction from b to c, written out because ArcAngle would return -2880 here: the
        // zero y difference is negated to -0.0, for which atan2 gives -180 degrees. With +2880 and
        // a start of 2397 the span is the wanted 483.
        const int left = 180 * 16;
        Arc(painter, b, 24, alongBa, left - alongBa);
        // A second arc of larger radius gives the angle at b a double mark, unlike the single one
        // at a.
        Arc(painter, b, 31, alongBa, left - alongBa);

        painter.setPen(QPen(navy, 0));
        painter.drawLine(a, c);
        painter.drawLine(c, b);
        painter.drawLine(a, b);
        // The right angle at C.
        painter.drawLine(QPoint(23, 114), QPoint(36, 114));
        painter.drawLine(QPoint(36, 114), QPoint(36, 126));
    }
    // The dots are set after the painter's block has ended, and cover the ends of the sides.
    VertexDot(image, a);
    VertexDot(image, c);
    VertexDot(image, b);

    QPainter painter(&image);
    // The pixel size does not set the size of the letters, since LetterInBox rescales them to
    // their boxes.
    const Type italic(fonts.sansItalic, 40);
    LetterInBox(painter, italic, "A", 18, 13, 26, 21);
    LetterInBox(painter, italic, "C", 15, 130, 23, 138);
    LetterInBox(painter, italic, "B", 195, 130, 203, 138);
    LetterInBox(painter, italic, "b", 12, 71, 18, 79);
    LetterInBox(painter, italic, "a", 102, 133, 108, 139);
    LetterInBox(painter, italic, "c", 113, 67, 120, 73);
    LetterInBox(painter, italic, QString(QChar(0x03B1)), 32, 46, 41, 51);
    LetterInBox(painter, italic, QString(QChar(0x03B2)), 149, 111, 158, 120);
    return image;
}

QImage DrawFormulas(const Fonts& fonts)
{
    QImage image = WhiteImage(223, 297);
    QPainter painter(&image);
    const Type upright(fonts.serifUpright, 21);
    const Type italic(fonts.serifItalic, 21);
    const QString minus = QString(QChar(0x2212));
    // Letters are italic, digits and signs upright. The spaces inside the strings provide the
    // spacing, because DrawRuns adds none.
    const Runs numerator = {{"a", &italic}, {" + 2", &upright}, {"b", &italic},
                            {" " + minus + " 3", &upright}, {"c", &italic}};
    const Runs denominator = {{"5", &upright}, {"a", &italic}, {" + 4", &upright}};
    const Runs fiveA = {{"5", &upright}, {"a", &italic}};
    const qreal cap = upright.capHeight();
    // Lowers the baseline of text beside a fraction so that its small letters are centred about
    // the bar. An x-height of 10 gives 6, so they reach from 4 above the axis to 6 below it.
    const qreal axisLift = upright.xHeight() / 2 + 1;

    // The fraction over 5a + 4.
    qreal width = RunsWidth(numerator) + 4;
    // Centring relies on the numerator being the wider part. If it measures 120, the width is 124
    // and the fraction runs from 49.5 to 173.5 in the 223-pixel image.
    DrawFraction(painter, (223 - width) / 2, 52, numerator, denominator, cap);

    // The fraction over 5a, then + 4.
    const Runs plusFour = {{" + 4", &upright}};
    width = RunsWidth(numerator) + 4 + RunsWidth(plusFour);
    // The returned x is the right end of the bar; the leading space in " + 4" separates the text
    // from it.
    qreal x = DrawFraction(painter, (223 - width) / 2, 150, numerator, fiveA, cap);
    DrawRuns(painter, x, 150 + axisLift, plusFour);

    // x := the fraction over 5a + 4.
    const Runs assign = {{"x", &italic}, {" := ", &upright}};
    width = RunsWidth(assign) + RunsWidth(numerator) + 4;
    x = DrawRuns(painter, (223 - width) / 2, 248 + axisLift, assign);
    DrawFraction(painter, x, 248, numerator, denominator, cap);
    return image;
}

namespace {

// The fraction of two vertex pairs, a dash, and the word "это" ending at `end`.
void DrawVertexRatioWord(QPainter& painter, const Fonts& fonts, qreal pixelSize, qreal x,
                         qreal axis, const QString& top, const QString& bottom, qreal end)
{
    const Type italic(fonts.serifItalic, pixelSize);
    const Type upright(fonts.serifUpright, pixelSize);
    const qreal afterFraction = DrawFraction(painter, x, axis, {{top, &italic}}, {{bottom, &italic}},
                                             italic.capHeight());
    const qreal baseline = axis + upright.xHeight() / 2 + 1;
    const QString word = QString::fromUtf8("это");
    const QString dash = QString(QChar(0x2013));
    // The word is aligned by its right end, so its start depends on the measured width.
    const qreal wordStart = end - italic.width(word);
    // Centres the dash in the space between fraction and word: with the fraction ending at 40, the
    // word starting at 70 and a dash 10 wide, it starts at 50 and leaves 10 on both sides.
    const qreal dashStart = (afterFraction + wordStart - upright.width(dash)) / 2;
    DrawRuns(painter, dashStart, baseline, {{dash, &upright}});
    DrawRuns(painter, wordStart, baseline, {{word, &italic}});
}

// The four equations, about 97 pixels wide and 270 high.
void DrawSideRatioBlock(QPainter& painter, const Fonts& fonts, QPointF origin)
{
    const Type italic(fonts.serifItalic, 15);
    const Type upright(fonts.serifUpright, 15);
    const Type small(fonts.serifUpright, 11);
    const qreal cap = upright.capHeight();
    const qreal axisLift = upright.xHeight() / 2 + 1;
    // A thin space on both sides of the equals sign keeps the block narrow.
    const QString thin(QChar(0x2009));
    const Runs equals = {{thin + "=" + thin, &upright}};
    struct Equation {
        const char* top;
        const char* bottom;
        const char* numerator;
        const char* denominator;
        bool mixedNumber; // followed by = 1 1/2
    };
    // The ratios belong to the triangle with AC = 7, AB = 6 and BC = 4 that DrawScaleneTriangle
    // draws; a changed length has to be changed in both places.
    const Equation equations[] = {
        {"BC", "AC", "4", "7", false},
        {"AC", "BC", "7", "4", false},
        {"AB", "AC", "6", "7", false},
        {"AB", "BC", "6", "4", true},
    };
    // The bar of the first equation lies 30 below the origin and the others follow at steps of 72.
    // An origin y of 8 gives 38, 110, 182 and 254.
    qreal axis = origin.y() + 30;
    for (const Equation& e : equations) {
        qreal x = DrawFraction(painter, origin.x(), axis, {{e.top, &italic}}, {{e.bottom, &italic}}, cap);
        x = DrawRuns(painter, x, axis + axisLift, equals);
        x = DrawFraction(painter, x, axis, {{e.numerator, &upright}}, {{e.denominator, &upright}}, cap);
        if (e.mixedNumber) {
            x = DrawRuns(painter, x, axis + axisLift, equals);
            x = DrawRuns(painter, x, axis + axisLift, {{"1", &upright}});
            // Passing the small face's own cap height keeps the gaps in proportion to the smaller
            // digits. The extra pixel separates the fraction from the whole number.
            DrawFraction(painter, x + 1, axis, {{"1", &small}}, {{"2", &small}}, small.capHeight());
        }
        axis += 72;
    }
}

} // namespace

QImage DrawBcOverBa(const Fonts& fonts)
{
    QImage image = WhiteImage(97, 52);
    QPainter painter(&image);
    // The word runs two pixels past the right edge: the picture was cut close.
    DrawVertexRatioWord(painter, fonts, 19, 2, 25, "BC", "BA", 97 + 2);
    // The centre lies in the bottom pixel row, so the lower half of the handle is cut off.
    SelectionHandle(painter, QPointF(48.5, 51.5));
    return image;
}

QImage DrawBcOverAc(const Fonts& fonts)
{
    QImage image = WhiteImage(133, 69);
    QPainter painter(&image);
    // The word ends 14 pixels from the right edge, matching the fraction's margin on the left.
    DrawVertexRatioWord(painter, fonts, 22, 14, 34, "BC", "AC", 133 - 14);
    return image;
}

QImage DrawScaleneTriangle(const Fonts& fonts)
{
    QImage image = WhiteImage(180, 132);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // AC = 7, AB = 6, BC = 4 at about 21.7 pixels a unit.
    const QPointF a(14, 104), b(120.7, 29.7), c(166, 104);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(QPolygonF({a, b, c}));

    const Type digits(fonts.sansUpright, 15);
    const Type letters(fonts.serifItalic, 17);
    // Centres text by its ink at its natural size, whereas LetterInBox rescales to a box. A
    // digit's side bearings thus do not shift it from the given point.
    auto centred = [&](const Type& type, const QString& text, QPointF centre) {
        qreal advance = 0;
        const QPainterPath path = type.path(text, &advance);
        const QRectF ink = path.boundingRect();
        FillText(painter, path.translated(centre - ink.center()));
    };
    centred(digits, "6", QPointF(58, 58));
    centred(digits, "4", QPointF(155, 64));
    centred(digits, "7", QPointF(90, 118));
    centred(letters, "A", QPointF(9, 118));
    centred(letters, "B", QPointF(121, 15));
    centred(letters, "C", QPointF(171, 119));

    // The 0.5 moves a handle from a pixel's corner to its centre. The points lie on the top edge
    // and at half height, y = 66 of 132.
    for (QPointF p : {QPointF(0, 0), QPointF(90, 0), QPointF(179, 0), QPointF(0, 66), QPointF(179, 66)})
        SelectionHandle(painter, p + QPointF(0.5, 0.5));
    return image;
}

QImage DrawSideRatiosCrop(const Fonts& fonts)
{
    QImage image = WhiteImage(112, 303);
    QPainter painter(&image);
    // The same block as in DrawSideRatios, placed closer to the edges and overlaid with handles.
    DrawSideRatioBlock(painter, fonts, QPointF(7, 8));
    for (QPointF p : {QPointF(0, 0), QPointF(56, 0), QPointF(0, 151)})
        SelectionHandle(painter, p + QPointF(0.5, 0.5));
    return image;
}

QImage DrawSideRatios(const Fonts& fonts)
{
    QImage image = WhiteImage(178, 334);
    QPainter painter(&image);
    DrawSideRatioBlock(painter, fonts, QPointF(40, 25));
    return image;
}

} // namespace generator
