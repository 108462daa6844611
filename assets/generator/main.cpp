// Draws the window icon and the pictures and writes them, with the icon's
// PNG for desktop menus and the raw icon resources for the Windows build,
// into the directory given on the command line.
#include "drawings.h"
#include "writers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

// A negative expectedSize skips the size check. Otherwise the check comes before the file is
// opened, so a wrong result leaves an earlier file untouched.
bool WriteFile(const QDir& dir, const QString& name, const QByteArray& bytes, qint64 expectedSize)
{
    if (expectedSize >= 0 && bytes.size() != expectedSize) {
        std::fprintf(stderr, "%s: %lld bytes instead of %lld\n", qPrintable(name),
                     static_cast<long long>(bytes.size()), static_cast<long long>(expectedSize));
        return false;
    }
    QFile file(dir.filePath(name));
    // A failed open short-circuits the write. A short write counts as failure too, since the
    // returned count must equal the whole size.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts and painting need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Read from the application, which has already removed the options Qt handles itself. What
    // remains must be the program name and the directory.
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: picture_generator <output directory>\n");
        return 2;
    }
    QDir dir(args[1]);
    // Creates the directory itself along with missing parents, and succeeds if it already exists.
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args[1]));
        return 1;
    }

    using namespace generator;
    Fonts fonts;
    QString error;
    if (!FindFonts(&fonts, &error)) {
        std::fprintf(stderr, "picture_generator: %s\n", qPrintable(error));
        return 1;
    }

    const QImage icon = DrawWindowIcon();
    // Encoded once, then used for the .ico, the raw resource and the size field of the group. An
    // empty result means a pixel was not a palette colour.
    const QByteArray iconImage = IconImage16(icon, &error);
    if (iconImage.isEmpty()) {
        std::fprintf(stderr, "picture_generator: %s\n", qPrintable(error));
        return 1;
    }

    bool ok = true;
    // &= does not short-circuit, so the remaining files are still attempted after a failure. The
    // size is 6 + 16 bytes of directory plus the 744-byte image.
    ok &= WriteFile(dir, "window_icon.ico", IcoFile(iconImage, 32, 32), 766);
    // No fixed size, because the compressed length depends on the PNG encoder.
    ok &= WriteFile(dir, "trigtest.png", Png(icon), -1);
    ok &= WriteFile(dir, "trigtest_icon.bin", iconImage, 744);
    ok &= WriteFile(dir, "trigtest_icon_group.bin", IconGroup(iconImage, 32, 32, 30001), 20);
    // 218 pixels take 656 bytes a row; 153 rows, 40 bytes of DIB header and 82 of metafile data
    // make 100490.
    ok &= WriteFile(dir, "triangle.wmf", PlaceableMetafile(DrawTriangle(fonts), 3862, 2711), 100490);
    ok &= WriteFile(dir, "bc_over_ac.wmf", PlaceableMetafile(DrawBcOverAc(fonts), 2357, 1223), 27722);
    ok &= WriteFile(dir, "formulas.wmf", PlaceableMetafile(DrawFormulas(fonts), 3329, 4440), 199706);
    ok &= WriteFile(dir, "bc_over_ba.bmp", Bmp24(DrawBcOverBa(fonts)), 15238);
    ok &= WriteFile(dir, "scalene_triangle.bmp", Bmp24(DrawScaleneTriangle(fonts)), 71334);
    ok &= WriteFile(dir, "side_ratios_crop.bmp", Bmp24(DrawSideRatiosCrop(fonts)), 101862);
    ok &= WriteFile(dir, "side_ratios.bmp", Bmp24(DrawSideRatios(fonts)), 179078);
    return ok ? 0 : 1;
}
