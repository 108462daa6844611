// What the forms layer does, and leaves undone, before a window is first
// drawn: pictures checked whole when the form is built but decoded only when
// first drawn, a damaged picture still reported at start, a picture that
// fails at its first drawing reported as any other, no image plugin loaded,
// no font database until the window is shown, and each control's face looked
// up once it is.
#include "test_support.h"

#include "forms/application.h"
#include "forms/picture.h"
#include "forms/widgets.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

#include <fstream>
#include <string>

using forms::ControlClass;
using forms::ControlRecord;
using forms::ErrorKind;
using namespace support;

namespace {

int fontconfigStarts = 0;

} // namespace

// Fontconfig's start, which reads its whole configuration and every font:
// counted here, then done by the real one.
extern "C" int FcInit()
{
    ++fontconfigStarts;
    static auto* real = reinterpret_cast<int (*)()>(dlsym(RTLD_NEXT, "FcInit"));
    return real();
}

namespace {

// Image format plugins that this process has loaded.
QStringList LoadedImagePlugins()
{
    QStringList plugins;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/imageformats/") != std::string::npos)
            plugins << QString::fromStdString(line.substr(line.rfind('/') + 1));
    plugins.removeDuplicates();
    return plugins;
}

const forms::Picture& PictureOf(forms::Form& form, const std::string& name)
{
    return static_cast<forms::detail::ImageWidget*>(form.Find(name)->Widget())->picture();
}

ControlRecord MakeImage(std::string name, const char* picture, bool visible, bool stretch = true)
{
    ControlRecord record = Make(std::move(name), ControlClass::Image, 150, 150, 1500, 1500);
    record.Picture = picture;
    record.Visible = visible;
    record.Stretch = stretch;
    return record;
}

ControlRecord MakeText(std::string name, ControlClass cls, int top, const char16_t* caption)
{
    ControlRecord record = Make(std::move(name), cls, 1800, top, 3000, 450);
    record.Caption = caption;
    return record;
}

template <typename T>
QByteArray Changed(QByteArray data, int at, T value)
{
    qToLittleEndian(value, data.data() + at);
    return data;
}

// A picture of 600 by 600 pixels, which takes more than 1 MB decoded.
QString WriteLargeBitmap(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("large.bmp"));
    QImage large(600, 600, QImage::Format_RGB32);
    large.fill(Qt::green);
    return WriteFile(path, BmpOf(large)) ? path : QString();
}

// A run refused at its start never reaches the loop; one that wrongly does
// is left within a second.
constexpr int NeverInTheLoop = 1000;

// Puts the image allocation limit back as it was.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int previous_;
};

} // namespace

class TestFormsStartup : public QObject {
    Q_OBJECT

private slots:
    void init() { hooks_.Clear(); }

    // First, while this process has drawn no text yet.
    void nothingIsDecodedOrMeasuredBeforeTheWindowIsShown()
    {
        QCOMPARE(fontconfigStarts, 0);
        auto form = Build({
            MakeText("Label1", ControlClass::Label, 150, u"подпись"),
            MakeText("Command1", ControlClass::CommandButton, 750, u"кнопка"),
            MakeText("Frame1", ControlClass::Frame, 1500, u"выберите ответ"),
            MakeText("Option1", ControlClass::OptionButton, 2400, u"ответ"),
            MakeImage("Shown", ":/pictures/bc_over_ba.bmp", true),
            MakeImage("Triangle", ":/pictures/triangle.wmf", false),
            MakeImage("Unstretched", ":/pictures/side_ratios_crop.bmp", false, false),
        });
        form->RaiseLoad();
        QCOMPARE(fontconfigStarts, 0);
        for (const char* name : {"Shown", "Triangle", "Unstretched"}) {
            QVERIFY2(!PictureOf(*form, name).isNull(), name);
            QVERIFY2(!PictureOf(*form, name).isDecoded(), name);
        }
        // The size of an unstretched picture comes from its header alone.
        QCOMPARE(PictureOf(*form, "Triangle").size(), QSize(218, 153));
        QCOMPARE(form->Find("Unstretched")->Widget()->size(), QSize(112, 303));
        QCOMPARE(form->Get<forms::Image>("Unstretched").Width(), forms::Single(112 * 15));

        QVERIFY(ShowForm(*form));
        const QImage shown = Grab(form->Widget());
        // The hook is really in the way: drawing the captions started fontconfig.
        QVERIFY(fontconfigStarts > 0);
        QVERIFY(PictureOf(*form, "Shown").isDecoded());
        QVERIFY(!PictureOf(*form, "Triangle").isDecoded());
        QVERIFY(!PictureOf(*form, "Unstretched").isDecoded());
        // What was drawn is the picture: its top-left pixel is the file's.
        const QImage bitmap = forms::LoadPicture(QStringLiteral(":/pictures/bc_over_ba.bmp"));
        QCOMPARE(shown.pixel(form->Find("Shown")->Widget()->pos()), bitmap.pixel(0, 0));

        form->Find("Triangle")->SetVisible(forms::True);
        Grab(form->Widget());
        QVERIFY(PictureOf(*form, "Triangle").isDecoded());
        QVERIFY(!PictureOf(*form, "Unstretched").isDecoded());
        QCOMPARE(LoadedImagePlugins(), QStringList());
        QVERIFY(hooks_.reports.empty());
    }

    void damagedPictureIsReportedAtStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray bmp = ReadFile(PicturePath(QStringLiteral("bc_over_ba.bmp")));
        const QByteArray wmf = ReadFile(PicturePath(QStringLiteral("bc_over_ac.wmf")));
        const QByteArray ico = ReadFile(PicturePath(QStringLiteral("window_icon.ico")));
        QVERIFY(!bmp.isEmpty() && !wmf.isEmpty() && !ico.isEmpty());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture\n");
        QTest::newRow("bmp: last row cut off") << bmp.left(bmp.size() - 1);
        QTest::newRow("bmp: header only") << bmp.left(54);
        QTest::newRow("bmp: file header only") << bmp.left(14);
        QTest::newRow("bmp: 8 bits per pixel") << Changed<quint16>(bmp, 28, 8);
        QTest::newRow("bmp: run-length compressed") << Changed<quint32>(bmp, 30, 1);
        QTest::newRow("bmp: pixels past the end") << Changed<quint32>(bmp, 10, quint32(bmp.size()));
        QTest::newRow("bmp: pixels inside the header") << Changed<quint32>(bmp, 10, 20);
        QTest::newRow("bmp: unknown header size") << Changed<quint32>(bmp, 14, 20);
        QTest::newRow("bmp: taller than its pixels") << Changed<qint32>(bmp, 22, 53);
        QTest::newRow("wmf: cut off") << wmf.left(wmf.size() / 2);
        QTest::newRow("wmf: checksum") << Changed<quint16>(wmf, 20, 0);
        QTest::newRow("icon: cut off") << ico.left(700);
        QTest::newRow("icon: 24 bits per pixel") << Changed<quint16>(ico, 22 + 14, 24);
        QTest::newRow("icon: 32 bits per pixel") << Changed<quint16>(ico, 22 + 14, 32);
        QTest::newRow("icon: colour beyond its table") << Changed<quint32>(ico, 22 + 32, 2);
        QTest::newRow("icon: image past the end") << Changed<quint32>(ico, 18, 1000);
    }

    void damagedPictureIsReportedAtStart()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("picture"));
        QVERIFY(WriteFile(path, content));
        bool built = false;
        const std::optional<int> status = RunFormWithin([&] {
            auto form = Build({MakeImage("Image1", qPrintable(path), false)});
            built = true;
            return form;
        }, NeverInTheLoop);
        QVERIFY(!built);
        QVERIFY2(status, "the run reached the loop");
        QCOMPARE(*status, 1);
        QCOMPARE(hooks_.reports.size(), std::size_t(1));
        QCOMPARE(hooks_.reports[0].kind, ErrorKind::InvalidPicture);
        QVERIFY2(hooks_.reports[0].message.contains(path + QStringLiteral(": ")), qPrintable(hooks_.reports[0].message));
    }

    void missingPictureIsReportedAtStart()
    {
        const std::optional<int> status =
            RunFormWithin([] { return Build({MakeImage("Image1", ":/pictures/none.bmp", false)}); }, NeverInTheLoop);
        QVERIFY2(status, "the run reached the loop");
        QCOMPARE(*status, 1);
        QCOMPARE(hooks_.reports.size(), std::size_t(1));
        QCOMPARE(hooks_.reports[0].kind, ErrorKind::InvalidPicture);
    }

    // Larger than Qt lets an image reader allocate: refused at start, not
    // when it would first be drawn.
    void pictureOverTheAllocationLimitIsReportedAtStart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = WriteLargeBitmap(dir);
        QVERIFY(!path.isEmpty());
        AllocationLimit limit(1);
        QCOMPARE(RaisedBy([&] { Build({MakeImage("Image1", qPrintable(path), false)}); }),
                 std::optional(ErrorKind::InvalidPicture));
    }

    // Only a lack of memory can stop a checked picture at its first drawing;
    // the allocation limit lowered after the build stands in for it.
    void pictureFailingAtItsFirstDrawingEndsTheRun()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = WriteLargeBitmap(dir);
        QVERIFY(!path.isEmpty());
        auto form = Build({MakeImage("Image1", qPrintable(path), false)});
        QVERIFY(ShowForm(*form));
        {
            AllocationLimit limit(1);
            form->Find("Image1")->SetVisible(forms::True);
            QTRY_COMPARE(hooks_.reports.size(), std::size_t(1));
        }
        QCOMPARE(hooks_.reports[0].kind, ErrorKind::InvalidPicture);
        QVERIFY2(hooks_.reports[0].message.contains(path), qPrintable(hooks_.reports[0].message));
        QCOMPARE(hooks_.terminations, std::vector<int>{1});
        QVERIFY(form->Ended());
        QVERIFY(!form->Widget()->isVisible());
        // Reported once, however often it would be painted.
        form->Widget()->show();
        QCoreApplication::processEvents();
        Grab(form->Widget());
        QCoreApplication::processEvents();
        QCOMPARE(hooks_.reports.size(), std::size_t(1));
    }

    void storedFaceIsShownWhereInstalled_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const QString fallback = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                                     ? QStringLiteral("MS Sans Serif")
                                     : QStringLiteral("Liberation Sans");
        QTest::newRow("installed") << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Sans");
        QTest::newRow("the stored face") << QStringLiteral("MS Sans Serif") << fallback;
        QTest::newRow("installed nowhere") << QStringLiteral("No Such Face At All") << QStringLiteral("Liberation Sans");
    }

    void storedFaceIsShownWhereInstalled()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")) ||
            !QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
            QSKIP("the fonts that scripts/setup installs are missing");
        ControlRecord record = MakeText("Label1", ControlClass::Label, 150, u"подпись");
        record.Font.Name = stored.toStdU16String();
        record.Font.Bold = true;
        auto form = Build({record});
        QWidget* label = form->Find("Label1")->Widget();
        // As stored until the window is shown.
        QCOMPARE(label->font().families().value(0), stored);
        QVERIFY(ShowForm(*form));
        QCOMPARE(label->font().families(), QStringList{shown});
        QCOMPARE(QFontInfo(label->font()).family(), shown);
        QVERIFY(label->font().bold());
        // A procedure's change of size keeps the face.
        form->Get<forms::Label>("Label1").SetFontSize(24);
        QCOMPARE(QFontInfo(label->font()).family(), shown);
        QCOMPARE(label->font().pointSizeF(), 24.0);
    }

private:
    HookRecorder hooks_;
};

QTEST_MAIN(TestFormsStartup)
#include "test_forms_startup.moc"
