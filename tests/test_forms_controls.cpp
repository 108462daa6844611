// The controls of the forms layer on real widgets: truth values, captions,
// twips, colours, the option group, clipping, front-to-back order, clicks,
// the keyboard, Load, drawing, and run-time errors at the event dispatch.
//
// Mouse clicks go through the window, as a user's would: the widget that
// gets a click is the one the platform finds in front at that point.
#define QTEST_QPA_MOUSE_HANDLING

#include "test_support.h"

#include "forms/application.h"
#include "forms/conversions.h"
#include "forms/form.h"
#include "forms/widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

using forms::Color;
using forms::ControlClass;
using forms::ControlRecord;
using forms::ErrorKind;
using forms::False;
using forms::Integer;
using forms::Single;
using forms::True;
using namespace support;

namespace {

// Form colours are 0x00BBGGRR, so Red has its 255 in the low byte. Read as the usual 0x00RRGGBB,
// the same value would be blue.
constexpr Color White = 0x00FFFFFF;
constexpr Color Red = 0x000000FF;

QColor PixelAt(const QImage& image, QPoint point)
{
    return image.pixelColor(point);
}

// A point of a control in the form's coordinates.
QPoint OnForm(const forms::Form& form, const forms::Control& control, QPoint local)
{
    // mapTo adds up the offsets of the parents between the two widgets, so this also holds for a
    // control inside a frame, whose own position counts from the frame. The form's widget must be
    // an ancestor of the control's.
    return control.Widget()->mapTo(form.Widget(), local);
}

// Whether a pixel belongs to red text on a light ground.
bool IsRedInk(QColor pixel)
{
    // Red must lead both other channels by more than 80. White gives 255 - 255 = 0 and pure red
    // 255, while a text edge blended to (255, 170, 170) gives 85 and still counts. Greys give 0.
    return pixel.red() - std::max(pixel.green(), pixel.blue()) > 80;
}

// Columns of the image that hold red ink.
int RedColumns(const QImage& image)
{
    // Counts columns, not pixels, so the result follows how wide the drawn text is: an upright
    // stroke one pixel wide counts as 1, however tall it is.
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (IsRedInk(image.pixelColor(x, y))) {
                ++columns;
                // One red pixel settles the column; going on would count it again for each further
                // one.
                break;
            }
    return columns;
}

// The box around the red ink of an image (null if there is none).
QRect RedInkBox(const QImage& image)
{
    // A null rectangle joined with another gives the other, so the first red pixel sets the box
    // and later ones widen it. With no red pixel the box stays null, which callers test with
    // isNull.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsRedInk(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A picture file of 4 by 4 pixels in four 2-by-2 blocks: red, green / blue, yellow.
QString WriteQuadrantPicture(const QTemporaryDir& dir)
{
    // Four flat colours let a test tell from a single pixel which quarter of the picture it sees,
    // and so whether the picture is stretched, cut or turned. At 4 by 4 the blocks are 2 pixels
    // wide: in the top rows x = 1 is red and x = 2 green.
    QImage picture(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixelColor(x, y, y < 2 ? (x < 2 ? Qt::red : Qt::green) : (x < 2 ? Qt::blue : Qt::yellow));
    // The file lives in the caller's temporary directory, which is deleted with the QTemporaryDir,
    // so that object must outlive the loading of the picture. BMP stores the pixels without loss,
    // so exact colour comparisons hold.
    const QString path = dir.filePath(QStringLiteral("quadrants.bmp"));
    picture.save(path, "BMP");
    return path;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data runs first and
// fills a table, and its partner then runs once for each row. A failed QVERIFY or QCOMPARE returns
// from the function it stands in, so whatever must be undone belongs in a destructor or a scope
// guard.
class TestFormsControls : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void truthValuesOfVisible_data();
    void truthValuesOfVisible();
    void truthValuesOfValue();
    void hiddenContainerKeepsChildFlag();
    void controlsInAFrameKeepStoredVisibility();

    void captionRoundTrip_data();
    void captionRoundTrip();
    void captionShownAsPlainText_data();
    void captionShownAsPlainText();
    void ampersandGrabsNoShortcut();

    void twipsToPixels_data();
    void twipsToPixels();
    void adjacentEdgesStayAdjacent_data();
    void adjacentEdgesStayAdjacent();
    void widthWriteResizesWidget_data();
    void widthWriteResizesWidget();
    void invalidWidthRaises_data();
    void invalidWidthRaises();
    void fontSizeRoundTrip();
    void invalidFontSizeRaises_data();
    void invalidFontSizeRaises();

    void coloursAreBlueGreenRed_data();
    void coloursAreBlueGreenRed();
    void foreColorWrite();
    void systemColoursFollowPalette_data();
    void systemColoursFollowPalette();
    void graphicalButtonPaintsBackColour();

    void optionGroupClicks();
    void optionValueZeroClearsThatOptionAlone();
    void optionsInDifferentFramesAreSeparateGroups();
    void optionSpaceChooses();
    void optionGroupOnEveryPath_data();
    void optionGroupOnEveryPath();
    void optionArrowsMoveTheChoice();
    void chosenOptionStandsOut_data();
    void chosenOptionStandsOut();
    void frameClipsItsOptions();

    void windowedInFrontOfWindowless();
    void earlierInFrontWithinAKind();
    void linesDrawnOverLaterLabels();

    void clicksReachOnlyCommandButtons();
    void clickBindsOnlyToAButton();
    void keyboardActivatesFocusedButton();
    void noButtonIsDefault();
    void tabOrderFollowsTabIndex();
    void hiddenButtonTakesNoInput_data();
    void hiddenButtonTakesNoInput();
    void focusLeavesAHiddenControl_data();
    void focusLeavesAHiddenControl();

    void loadRaisedOnceBeforeShown();
    void runFormRunsUntilEnd();
    void runFormReportsError();

    void labelIsPlainWrappedTopLeft();
    void labelKeepsItsSize();
    void stretchedImageFillsItsBox();
    void unstretchedImageKeepsPictureSize();
    void imageWithoutPictureDrawsNothing();
    void lineIsSolidOnePixel_data();
    void lineIsSolidOnePixel();

    void errorInProcedureEndsRun_data();
    void errorInProcedureEndsRun();
    void endStopsProcedure();
    void errorInLoadEndsBeforeShow();

private:
    // An optional, so that one recorder can be destroyed and another built between two tests: Qt
    // Test uses a single TestFormsControls object for the whole run.
    std::optional<HookRecorder> hooks_; // one for each test
};

void TestFormsControls::init()
{
    // A new recorder, so the lists of reports and terminations start empty. Tests that expect
    // exactly one entry rely on that. Qt Test calls init before each row of a table too, not just
    // before each function.
    hooks_.emplace();
}

void TestFormsControls::cleanup()
{
    hooks_.reset();
}

// --- truth values -----------------------------------------------------------

void TestFormsControls::truthValuesOfVisible_data()
{
    AddClassRows(AllClasses);
}

// Compares two things that can drift apart: the flag the control reports, as -1 or 0, and what the
// widget shows. The form must be on screen first, because a widget's isVisible is false as long as
// its window is hidden.
void TestFormsControls::truthValuesOfVisible()
{
    QFETCH(ControlClass, cls);
    // A line is stored by its two end points and has no box, so it needs its own maker. 150 to
    // 1500 twips puts it from 10 to 100 pixels.
    ControlRecord shown = cls == ControlClass::Line ? MakeLine("Shown", 150, 150, 1500, 150, Red)
                                                    : Make("Shown", cls, 150, 150, 1500, 600);
    shown.Class = cls;
    ControlRecord hidden = cls == ControlClass::Line ? MakeLine("Hidden", 150, 1500, 1500, 1500, Red)
                                                     : Make("Hidden", cls, 150, 1500, 1500, 600);
    hidden.Visible = false;
    auto form = Build({shown, hidden});
    QVERIFY(ShowForm(*form));
    forms::Control& a = *form->Find("Shown");
    forms::Control& b = *form->Find("Hidden");

    QCOMPARE(a.Visible(), True);
    QCOMPARE(b.Visible(), False);
    QVERIFY(a.Widget()->isVisible());
    QVERIFY(!b.Widget()->isVisible());

    a.SetVisible(False);
    QCOMPARE(a.Visible(), Integer{0});
    QVERIFY(!a.Widget()->isVisible());
    a.SetVisible(True);
    QCOMPARE(a.Visible(), Integer{-1});
    QVERIFY(a.Widget()->isVisible());
    // Any non-zero value is true, and reads back as -1.
    b.SetVisible(1);
    QCOMPARE(b.Visible(), Integer{-1});
    QVERIFY(b.Widget()->isVisible());
}

// Value must come back as -1 or 0 whatever non-zero number was written: 1 reads back as -1. The
// radio button is asked directly as well, so a value kept beside the widget but not passed on to
// it would fail.
void TestFormsControls::truthValuesOfValue()
{
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 150, 150, 4500, 3000);
    ControlRecord option = Make("Option1", ControlClass::OptionButton, 150, 300, 3000, 450);
    option.Container = "Frame1";
    auto form = Build({frame, option});
    QVERIFY(ShowForm(*form));
    auto& o = form->Get<forms::OptionButton>("Option1");
    auto* radio = qobject_cast<QRadioButton*>(o.Widget());
    QVERIFY(radio);

    QCOMPARE(o.Value(), Integer{0}); // none chosen at start
    QVERIFY(!radio->isChecked());
    o.SetValue(True);
    QCOMPARE(o.Value(), Integer{-1});
    QVERIFY(radio->isChecked());
    o.SetValue(False);
    QCOMPARE(o.Value(), Integer{0});
    QVERIFY(!radio->isChecked());
    o.SetValue(1);
    QCOMPARE(o.Value(), Integer{-1});
}

// Visible has two layers. A control's own flag says whether it wants to be shown; the widget is on
// screen only if its container is too. With the frame hidden, Option1 still reports True although
// nothing of it can be seen.
void TestFormsControls::hiddenContainerKeepsChildFlag()
{
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 150, 150, 4500, 3000);
    ControlRecord first = Make("Option1", ControlClass::OptionButton, 150, 300, 3000, 450);
    first.Container = "Frame1";
    ControlRecord second = Make("Option2", ControlClass::OptionButton, 150, 900, 3000, 450);
    second.Container = "Frame1";
    auto form = Build({frame, first, second});
    QVERIFY(ShowForm(*form));
    auto& f = form->Get<forms::Frame>("Frame1");
    auto& o1 = form->Get<forms::OptionButton>("Option1");
    auto& o2 = form->Get<forms::OptionButton>("Option2");

    f.SetVisible(False);
    QCOMPARE(f.Visible(), False);
    QCOMPARE(o1.Visible(), True); // its own flag
    QVERIFY(!o1.Widget()->isVisible());
    o2.SetVisible(False); // hidden while the frame is hidden
    QCOMPARE(o2.Visible(), False);

    // Showing the frame must bring back each option by its own flag: Option1 appears, while
    // Option2, switched off meanwhile, does not. Code that copied the frame's state into the
    // options would show both.
    f.SetVisible(True);
    QVERIFY(o1.Widget()->isVisible());
    QVERIFY(!o2.Widget()->isVisible());
    QCOMPARE(o1.Visible(), True);
    QCOMPARE(o2.Visible(), False);
}

void TestFormsControls::controlsInAFrameKeepStoredVisibility()
{
    // Any class may sit in a frame; its stored flag holds there too.
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 150, 150, 6000, 4500);
    ControlRecord label = Make("Label1", ControlClass::Label, 150, 300, 1500, 450);
    label.Container = "Frame1";
    ControlRecord button = Make("Command1", ControlClass::CommandButton, 150, 900, 1500, 450);
    button.Container = "Frame1";
    ControlRecord hidden = Make("Image1", ControlClass::Image, 150, 1500, 1500, 450);
    hidden.Container = "Frame1";
    hidden.Visible = false;
    auto form = Build({frame, label, button, hidden});
    QVERIFY(ShowForm(*form));
    auto& f = form->Get<forms::Frame>("Frame1");
    // The parent must be the widget of the frame itself, since clipping, hiding and positions all
    // follow from the parent. Image1 is stored hidden and has to stay so when the form shows the
    // frame around it.
    for (const char* name : {"Label1", "Command1", "Image1"})
        QCOMPARE(form->Find(name)->Widget()->parentWidget(), f.Widget());
    QVERIFY(form->Find("Label1")->Widget()->isVisible());
    QVERIFY(form->Find("Command1")->Widget()->isVisible());
    QVERIFY(!form->Find("Image1")->Widget()->isVisible());
    QCOMPARE(form->Find("Label1")->Visible(), True);
    QCOMPARE(form->Find("Image1")->Visible(), False);
}

// --- captions ---------------------------------------------------------------

void TestFormsControls::captionRoundTrip_data()
{
    // Each caption is a case that some text path could alter: Qt widgets may take tags as rich
    // text, '&' as the mark of an access key and '&&' as a single '&'. Blanks at the ends or in a
    // run could be trimmed or joined.
    QTest::addColumn<ControlClass>("cls");
    QTest::addColumn<QString>("caption");
    const std::pair<const char*, QString> captions[] = {
        {"empty", QString()},
        {"two blanks", QStringLiteral("  ")},
        {"leading blanks", QStringLiteral("  рекомендации:")},
        {"trailing blanks", QStringLiteral("техники. ")},
        {"repeated blanks", QStringLiteral("тест по теме:") + QString(32, u' ') + QStringLiteral("Синус")},
        {"looks like HTML", QStringLiteral("<b>x</b>")},
        {"entity", QStringLiteral("&amp; &lt;")},
        {"ampersand", QStringLiteral("R&D")},
        {"double ampersand", QStringLiteral("a && b")},
        {"lone ampersand", QStringLiteral("&")},
        {"cyrillic", QStringLiteral("Синус, косинус, тангенс, котангенс.")},
        {"percent", QStringLiteral("        90 %  ")},
        {"line break", QStringLiteral("a\nb")},
    };
    // 13 captions for each class that has one; the row name holds both, so a failure tells the
    // class and the text at once.
    for (const ClassRow& row : CaptionedClasses)
        for (const auto& [captionName, caption] : captions)
            QTest::addRow("%s, %s", row.name, captionName) << row.cls << caption;
}

// Follows a caption on its two ways into a control: Stored gets it from the layout record, Written
// through SetCaption over an earlier text. Both must read back unchanged, including the empty
// caption, which has to replace 'before'.
void TestFormsControls::captionRoundTrip()
{
    QFETCH(ControlClass, cls);
    QFETCH(QString, caption);
    ControlRecord stored = Make("Stored", cls, 150, 150, 4500, 600);
    stored.Caption = caption.toStdU16String();
    ControlRecord written = Make("Written", cls, 150, 1500, 4500, 600);
    written.Caption = u"before";
    auto form = Build({stored, written});
    QVERIFY(ShowForm(*form));

    auto& fromLayout = dynamic_cast<forms::TextControl&>(*form->Find("Stored"));
    QCOMPARE(QString::fromStdU16String(fromLayout.Caption()), caption);

    auto& control = dynamic_cast<forms::TextControl&>(*form->Find("Written"));
    std::u16string text = caption.toStdU16String();
    control.SetCaption(text);
    text = u"changed afterwards"; // the caption is a copy
    QCOMPARE(QString::fromStdU16String(control.Caption()), caption);

    // Assistive tools read the same text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control.Widget());
    QVERIFY(accessible);
    // Qt drops a mnemonic '&' from the names it gives to assistive tools. Text passed on without
    // care for that could be announced as 'RD', and text escaped twice as 'R&&D', instead of
    // 'R&D'.
    QCOMPARE(accessible->text(QAccessible::Name), caption);
}

void TestFormsControls::captionShownAsPlainText_data()
{
    // The last column is the least number of red columns the tricky text must have beyond the
    // plain one. The markup row adds seven characters to 'x', hence 30; 'a&b' adds one to 'ab',
    // hence 5. Both figures leave room for fonts of different width.
    QTest::addColumn<ControlClass>("cls");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("tricky");
    QTest::addColumn<int>("extraColumns");
    for (const ClassRow& row : CaptionedClasses) {
        // Markup shows as its characters, so it takes far more room.
        QTest::addRow("%s, markup", row.name) << row.cls << "x" << "<b>x</b>" << 30;
        // "&" shows as itself, not as an access-key mark.
        QTest::addRow("%s, ampersand", row.name) << row.cls << "ab" << "a&b" << 5;
    }
}

// Measures the text by its ink. If the markup were obeyed, it would draw one bold x about as wide
// as the plain one; if '&' were taken as a mark, 'a&b' would come out as wide as 'ab'. Reading the
// caption back could not show either.
void TestFormsControls::captionShownAsPlainText()
{
    QFETCH(ControlClass, cls);
    QFETCH(QString, plain);
    QFETCH(QString, tricky);
    QFETCH(int, extraColumns);
    // 6000 by 900 twips is 400 by 60 pixels, room for both captions on one line, so no wrap or cut
    // changes the count. Red on white is what RedColumns can see.
    ControlRecord record = Make("Control", cls, 150, 150, 6000, 900);
    record.BackColor = White;
    record.ForeColor = Red;
    record.Style = 1;
    record.Font.Size = 13.5f;
    auto form = Build({record});
    QVERIFY(ShowForm(*form));
    auto& control = dynamic_cast<forms::TextControl&>(*form->Find("Control"));

    control.SetCaption(plain.toStdU16String());
    const int plainColumns = RedColumns(Grab(control.Widget()));
    control.SetCaption(tricky.toStdU16String());
    const int trickyColumns = RedColumns(Grab(control.Widget()));
    QVERIFY2(plainColumns > 0, "the caption shows in the fore colour");
    QVERIFY2(trickyColumns >= plainColumns + extraColumns,
             qPrintable(QStringLiteral("%1 columns for %2, %3 for %4")
                            .arg(trickyColumns).arg(tricky).arg(plainColumns).arg(plain)));
}

// With '&' live, Alt+X would click Command1, Alt+Y choose Option1 and Alt+Z move the focus into
// the frame. The focus sits on Command2, which has no such caption, so each of the three effects
// would show in one of the final checks.
void TestFormsControls::ampersandGrabsNoShortcut()
{
    ControlRecord button = Make("Command1", ControlClass::CommandButton, 150, 150, 2250, 600);
    button.Caption = u"&x";
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 150, 1200, 4500, 2000);
    frame.Caption = u"&z";
    ControlRecord option = Make("Option1", ControlClass::OptionButton, 150, 400, 3000, 450);
    option.Container = "Frame1";
    option.Caption = u"&y";
    ControlRecord other = Make("Command2", ControlClass::CommandButton, 3000, 150, 2250, 600);
    auto form = Build({button, frame, option, other});
    int clicks = 0;
    form->Get<forms::CommandButton>("Command1").OnClick([&] { ++clicks; });
    QVERIFY(ShowForm(*form));
    // Focus and keys need an active window, not merely an exposed one.
    QVERIFY(ActivateForm(*form));
    QWidget* focus = form->Find("Command2")->Widget();
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_Y, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_Z, Qt::AltModifier);
    QTest::qWait(300); // a shortcut's click would come after a short delay
    QCOMPARE(clicks, 0);
    QCOMPARE(form->Get<forms::OptionButton>("Option1").Value(), False);
    QCOMPARE(QApplication::focusWidget(), focus);
}

// --- twips ------------------------------------------------------------------

void TestFormsControls::twipsToPixels_data()
{
    QTest::addColumn<ControlClass>("cls");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("whole pixels") << ControlClass::Label << 1500 << 750 << 3000 << 450 << QRect(100, 50, 200, 30);
    QTest::newRow("one pixel") << ControlClass::Label << 15 << 15 << 15 << 15 << QRect(1, 1, 1, 1);
    QTest::newRow("an inch") << ControlClass::CommandButton << 1440 << 1440 << 1440 << 1440
                             << QRect(96, 96, 96, 96);
    // 4680 -> 312, 4680 + 2535 -> 481
    QTest::newRow("start button") << ControlClass::CommandButton << 4680 << 4080 << 2535 << 735
                                  << QRect(312, 272, 169, 49);
    // 360 + 6015 = 6375 twips ends at pixel 425, and 425 - 24 = 401 wide. Downwards 2040 + 3205 =
    // 5245 is 349.67, taken as 350, and less 136 that gives 214.
    QTest::newRow("frame") << ControlClass::Frame << 360 << 2040 << 6015 << 3205 << QRect(24, 136, 401, 214);
    QTest::newRow("image") << ControlClass::Image << 1440 << 2640 << 2475 << 2755 << QRect(96, 176, 165, 184);
}

void TestFormsControls::twipsToPixels()
{
    QFETCH(ControlClass, cls);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, pixels);
    auto form = Build({Make("Control", cls, left, top, width, height)});
    // The expected rectangles hold at 96 dpi: 1440 twips to the inch make 15 to the pixel there,
    // and another resolution would need another table.
    QCOMPARE(form->LogicalDpi(), 96.0);
    QVERIFY(ShowForm(*form));
    // BoxControl is the common base that carries Left, Top, Width and Height, so one body serves
    // the rows for labels, buttons, frames and images.
    auto& control = form->Get<forms::BoxControl>("Control");
    QCOMPARE(control.Widget()->geometry(), pixels);
    // Positions read back in the twips that were stored, not worked out again from pixels. The
    // frame's height shows the difference: 214 pixels times 15 would give 3210 instead of 3205.
    QCOMPARE(control.Left(), Single(left));
    QCOMPARE(control.Top(), Single(top));
    QCOMPARE(control.Width(), Single(width));
    QCOMPARE(control.Height(), Single(height));
}

void TestFormsControls::adjacentEdgesStayAdjacent_data()
{
    // Several rows put the shared edge between two pixels. For 1, 8 and 15 twips, rounding to the
    // nearest pixel puts the edges at 0, 1 and 1; a width of 7 rounded by itself would be 0 and
    // leave a gap at pixel 0.
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("firstWidth");
    QTest::addColumn<int>("secondWidth");
    QTest::newRow("0..1000..2000") << 0 << 1000 << 1000;
    QTest::newRow("10..1010..2010") << 10 << 1000 << 1000;
    QTest::newRow("7..20..33") << 7 << 13 << 13;
    QTest::newRow("4680..7215..9750") << 4680 << 2535 << 2535;
    QTest::newRow("1..8..15") << 1 << 7 << 7;
}

// Edges have to be converted, not sizes. With 0, 1000 and 2000 twips rounded to the nearest pixel
// the edges are 0, 67 and 133, so the boxes are 67 and 66 wide. Rounding both widths of 1000 to 67
// would end at 134 and fail the check of the right-hand edge.
void TestFormsControls::adjacentEdgesStayAdjacent()
{
    QFETCH(int, left);
    QFETCH(int, firstWidth);
    QFETCH(int, secondWidth);
    // Side by side, and one above the other.
    auto form = Build({
        Make("Left", ControlClass::Label, left, 3000, firstWidth, 300),
        Make("Right", ControlClass::Label, left + firstWidth, 3000, secondWidth, 300),
        Make("Upper", ControlClass::CommandButton, 3000, left, 300, firstWidth),
        Make("Lower", ControlClass::CommandButton, 3000, left + firstWidth, 300, secondWidth),
    });
    const QRect a = form->Find("Left")->Widget()->geometry();
    const QRect b = form->Find("Right")->Widget()->geometry();
    QCOMPARE(a.x() + a.width(), b.x());
    QCOMPARE(a.x(), Px(left));
    QCOMPARE(b.x() + b.width(), Px(left + firstWidth + secondWidth));
    // The same rule downwards, where top and height take the part of left and width.
    const QRect upper = form->Find("Upper")->Widget()->geometry();
    const QRect lower = form->Find("Lower")->Widget()->geometry();
    QCOMPARE(upper.y() + upper.height(), lower.y());
}

void TestFormsControls::widthWriteResizesWidget_data()
{
    AddClassRows(ClassesWithWidth);
}

void TestFormsControls::widthWriteResizesWidget()
{
    QFETCH(ControlClass, cls);
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 150, 150, 6015, 3000);
    ControlRecord inside = Make("Inside", ControlClass::OptionButton, 240, 480, 8265, 600);
    inside.Container = "Frame1";
    ControlRecord record = Make("Control", cls, 300, 3600, 1500, 600);
    auto form = Build({frame, inside, record});
    QVERIFY(ShowForm(*form));
    auto& control = form->Get<forms::BoxControl>("Control");
    const QRect before = control.Widget()->geometry();

    // The new right edge is 300 + 8655 = 8955 twips, pixel 597, and the left edge stays at 20, so
    // the widget becomes 577 wide. Position and height must come through the write untouched.
    control.SetWidth(8655.0f);
    QCOMPARE(control.Width(), 8655.0f);
    const QRect after = control.Widget()->geometry();
    QCOMPARE(after.x(), before.x());
    QCOMPARE(after.y(), before.y());
    QCOMPARE(after.height(), before.height());
    QCOMPARE(after.x() + after.width(), Px(300 + 8655));

    // Zero is a valid width and leaves an empty widget; the refusal starts below it.
    control.SetWidth(0.0f);
    QCOMPARE(control.Widget()->width(), 0);

    // The frame's width leaves its options where they are.
    auto& f = form->Get<forms::Frame>("Frame1");
    // Inside reaches 8505 twips, beyond the frame's right edge before and after the write. Its
    // geometry is kept here to show that a frame neither lays out nor resizes what it holds.
    const QRect option = form->Find("Inside")->Widget()->geometry();
    f.SetWidth(7500.0f);
    // The frame starts at 150 twips, which is the 10 pixels taken off: 7650 twips is pixel 510, so
    // the frame is 500 wide.
    QCOMPARE(f.Widget()->width(), Px(150 + 7500) - 10);
    QCOMPARE(form->Find("Inside")->Widget()->geometry(), option);
}

void TestFormsControls::invalidWidthRaises_data()
{
    // NaN needs a row of its own because ordered comparisons with it are false, so a test such as
    // width < 0 lets it pass. 1e30 is finite, yet as pixels it is far outside the range of int.
    QTest::addColumn<float>("width");
    QTest::newRow("negative") << -15.0f;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
    QTest::newRow("beyond any screen") << 1e30f;
}

// The concept turns 'has no SetWidth' into a value. Written straight into the static_assert for a
// concrete type, the missing member would be a compile error and not false.
template <typename T>
concept HasWidth = requires(T& control) { control.SetWidth(1000.0f); };

void TestFormsControls::invalidWidthRaises()
{
    QFETCH(float, width);
    auto form = Build({Make("Label1", ControlClass::Label, 150, 150, 1500, 600)});
    auto& label = form->Get<forms::Label>("Label1");
    const QRect before = label.Widget()->geometry();
    // RaisedBy gives the kind of error as an optional, so a width that is quietly accepted
    // compares unequal and fails too. The old width and geometry show that nothing was changed on
    // the way to the error.
    QCOMPARE(RaisedBy([&] { label.SetWidth(width); }), std::optional(ErrorKind::PropertyCallFailed));
    QCOMPARE(label.Width(), 1500.0f);
    QCOMPARE(label.Widget()->geometry(), before);

    // A line has no Width at all.
    static_assert(HasWidth<forms::Label> && !HasWidth<forms::Line>);
}

// The half point must survive in the property and in the widget; a size held as an int would turn
// it into 13 or 14. 13.5 and 24 are exact in binary, so the float and double values agree without
// rounding.
void TestFormsControls::fontSizeRoundTrip()
{
    ControlRecord record = Make("Label1", ControlClass::Label, 150, 150, 6000, 1500);
    record.Font.Size = 13.5f;
    record.Font.Bold = true;
    auto form = Build({record});
    auto& label = form->Get<forms::Label>("Label1");
    QCOMPARE(label.FontSize(), 13.5f);
    QCOMPARE(label.Widget()->font().pointSizeF(), 13.5);
    QVERIFY(label.Widget()->font().bold());
    // Measured before the write, since afterwards the widget has the larger font. The comparison
    // at the end shows that the new size takes effect in real metrics and not just in the number.
    const int smallHeight = QFontMetrics(label.Widget()->font()).height();
    label.SetFontSize(24.0f);
    QCOMPARE(label.FontSize(), 24.0f);
    QCOMPARE(label.Widget()->font().pointSizeF(), 24.0);
    QVERIFY(label.Widget()->font().bold()); // only the size changes
    QVERIFY(QFontMetrics(label.Widget()->font()).height() > smallHeight);
}

void TestFormsControls::invalidFontSizeRaises_data()
{
    QTest::addColumn<float>("points");
    QTest::newRow("zero") << 0.0f;
    QTest::newRow("negative") << -12.0f;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
}

// Zero is refused here, though a width of zero is allowed. As with the width, the old value must
// still read back after the error.
void TestFormsControls::invalidFontSizeRaises()
{
    QFETCH(float, points);
    ControlRecord record = Make("Label1", ControlClass::Label, 150, 150, 6000, 1500);
    record.Font.Size = 12.0f;
    auto form = Build({record});
    auto& label = form->Get<forms::Label>("Label1");
    QCOMPARE(RaisedBy([&] { label.SetFontSize(points); }), std::optional(ErrorKind::PropertyCallFailed));
    QCOMPARE(label.FontSize(), 12.0f);
}

// --- colours ----------------------------------------------------------------

void TestFormsControls::coloursAreBlueGreenRed_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("red in the low byte") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("green") << 0x0000FF00u << QColor(0, 255, 0);
    QTest::newRow("blue in the high byte") << 0x00FF0000u << QColor(0, 0, 255);
    QTest::newRow("brown") << 0x00004080u << QColor(0x80, 0x40, 0x00);
    QTest::newRow("light blue") << 0x00FFC0C0u << QColor(0xC0, 0xC0, 0xFF);
    QTest::newRow("light red") << 0x008080FFu << QColor(0xFF, 0x80, 0x80);
}

void TestFormsControls::coloursAreBlueGreenRed()
{
    QFETCH(uint, value);
    QFETCH(QColor, shown);
    QCOMPARE(ColorOf(value), shown); // the test's own reading agrees
    ControlRecord label = Make("Label1", ControlClass::Label, 150, 150, 1500, 600);
    label.BackColor = value;
    ControlRecord button = Make("Command1", ControlClass::CommandButton, 150, 1500, 1500, 600);
    button.Style = 1;
    button.BackColor = value;
    auto form = Build({label, button});
    QVERIFY(ShowForm(*form));
    const QImage image = Grab(form->Widget());
    // (50, 20) is the middle of a box of 1500 by 600 twips, 100 by 40 pixels. Neither control has
    // a caption, so the pixel there is bare ground. The button has Style 1, the kind that paints
    // its BackColor.
    QCOMPARE(PixelAt(image, OnForm(*form, *form->Find("Label1"), {50, 20})), shown);
    QCOMPARE(PixelAt(image, OnForm(*form, *form->Find("Command1"), {50, 20})), shown);
    // ShownRgb gives 0x00RRGGBB, the reverse byte order of the stored value: light red 0x008080FF
    // becomes 0x00FF8080. QColor::rgb puts the alpha of 255 in the top byte, which the mask takes
    // off.
    QCOMPARE(forms::ShownRgb(value), shown.rgb() & 0x00FFFFFFu);
}

void TestFormsControls::foreColorWrite()
{
    ControlRecord record = Make("Label4", ControlClass::Label, 150, 150, 6000, 1500);
    record.BackColor = White;
    record.ForeColor = forms::Highlight;
    record.Caption = u"оценка";
    record.Font.Size = 18;
    auto form = Build({record});
    QVERIFY(ShowForm(*form));
    auto& label = form->Get<forms::Label>("Label4");
    // The getter returns the value as stored, here a system colour, and not the RGB it stands for
    // on this desktop.
    QCOMPARE(label.ForeColor(), forms::Highlight);
    label.SetForeColor(0x000000FF);
    QCOMPARE(label.ForeColor(), Color{0x000000FF});
    // Three places have to agree after the write: the property, the widget's palette and the ink
    // that is really drawn. A palette that was set but overruled in painting would pass the first
    // two alone.
    QCOMPARE(label.Widget()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(RedColumns(Grab(label.Widget())) > 20);

    // A value that is no colour fails and changes nothing.
    QCOMPARE(RaisedBy([&] { label.SetForeColor(0x01000000); }), std::optional(ErrorKind::PropertyCallFailed));
    QCOMPARE(label.ForeColor(), Color{0x000000FF});
}

void TestFormsControls::systemColoursFollowPalette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("role");
    QTest::newRow("5 window background") << 5 << int(QPalette::Base);
    QTest::newRow("9 title-bar text") << 9 << int(QPalette::HighlightedText);
    QTest::newRow("13 highlight") << 13 << int(QPalette::Highlight);
    QTest::newRow("18 button text") << 18 << int(QPalette::ButtonText);
}

void TestFormsControls::systemColoursFollowPalette()
{
    QFETCH(int, index);
    QFETCH(int, role);
    // A desktop palette in which every role has a colour of its own.
    const QPalette saved = QApplication::palette();
    QPalette desktop = saved;
    // Eight roles get eight different colours, so a system colour bound to the wrong role, such as
    // Text in place of WindowText, gives a wrong result instead of passing by chance.
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Base, QColor(0xF1, 0xE2, 0xD3)},   {QPalette::HighlightedText, QColor(0x21, 0x43, 0x65)},
        {QPalette::Highlight, QColor(0x9A, 0x10, 0x20)}, {QPalette::ButtonText, QColor(0x30, 0x80, 0x40)},
        {QPalette::Window, QColor(0x55, 0x66, 0x77)}, {QPalette::Text, QColor(0x0A, 0x0B, 0x0C)},
        {QPalette::WindowText, QColor(0x1A, 0x1B, 0x1C)}, {QPalette::Button, QColor(0xAA, 0xBB, 0xCC)},
    };
    for (const auto& [r, c] : roles)
        desktop.setColor(r, c);
    QApplication::setPalette(desktop);
    // The palette belongs to the whole application. The guard puts it back on each way out, also
    // when a failed check returns early, so later tests do not run with these colours.
    auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });
    const QColor expected = desktop.color(QPalette::Active, QPalette::ColorRole(role));

    // A system colour can stand in two places, and each gets a label. The ground is read from a
    // pixel; the fore colour is read from the palette, since drawn text has blended edges and
    // would give no pixel to rely on.
    ControlRecord back = Make("Back", ControlClass::Label, 150, 150, 1500, 600);
    back.BackColor = forms::SystemColor(index);
    ControlRecord fore = Make("Fore", ControlClass::Label, 150, 1500, 1500, 600);
    fore.ForeColor = forms::SystemColor(index);
    auto form = Build({back, fore});
    QVERIFY(ShowForm(*form));
    QCOMPARE(PixelAt(Grab(form->Widget()), OnForm(*form, *form->Find("Back"), {40, 20})), expected);
    QCOMPARE(form->Find("Fore")->Widget()->palette().color(QPalette::WindowText), expected);
    QCOMPARE(forms::ShownRgb(forms::SystemColor(index)), expected.rgb() & 0x00FFFFFFu);
}

void TestFormsControls::graphicalButtonPaintsBackColour()
{
    // Under a palette whose button colour is far from the stored one.
    const QPalette saved = QApplication::palette();
    QPalette desktop = saved;
    desktop.setColor(QPalette::Button, QColor(0x20, 0x20, 0x20));
    desktop.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x00));
    QApplication::setPalette(desktop);
    auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });

    ControlRecord record = Make("Command2", ControlClass::CommandButton, 150, 150, 1935, 735);
    record.Style = 1;
    record.BackColor = 0x00FFC0C0;
    record.Caption = u"вопрос";
    record.Font.Size = 13.5f;
    record.Font.Bold = true;
    auto form = Build({record});
    QVERIFY(ShowForm(*form));
    QWidget* button = form->Find("Command2")->Widget();
    const QImage image = Grab(button);
    const QColor back(0xC0, 0xC0, 0xFF);
    // The face away from the caption: near the left and right ends.
    QCOMPARE(PixelAt(image, {2, image.height() / 2}), back);
    QCOMPARE(PixelAt(image, {image.width() - 6, image.height() / 2}), back);
    QCOMPARE(PixelAt(image, {image.width() / 2, 2}), back);
    // Most of the face is the back colour, and the caption (inside the
    // edges) is in the button-text colour.
    int face = 0, text = 0;
    // The button is 129 by 49 pixels. Less a margin of 4 on each side, 121 by 41 = 4961 pixels
    // remain, and more than 2976 of them, six tenths, must be the back colour exactly. The margin
    // keeps the edges out of both counts. A comparison adds 0 or 1.
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < image.width() - 4; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            face += pixel == back;
            text += pixel.red() < 40 && pixel.green() < 40 && pixel.blue() < 40;
        }
    QVERIFY2(face > (image.width() - 8) * (image.height() - 8) * 6 / 10, qPrintable(QString::number(face)));
    QVERIFY2(text > 20, qPrintable(QString::number(text)));
}

// --- the option group -------------------------------------------------------

namespace {

// Three options in FrameA and two in FrameB. The letter in a name gives the group, and later
// checks count by it. Tops are 300, 1050 and 1800 twips inside the frame and the options are 600
// high, so 150 twips part them and a click on the middle of one cannot land on another.
std::vector<ControlRecord> TwoGroups()
{
    ControlRecord frameA = Make("FrameA", ControlClass::Frame, 150, 150, 4500, 3000);
    ControlRecord frameB = Make("FrameB", ControlClass::Frame, 4800, 150, 4000, 3000);
    std::vector<ControlRecord> records{frameA, frameB};
    for (int i = 1; i <= 3; ++i) {
        ControlRecord option = Make("A" + std::to_string(i), ControlClass::OptionButton, 240, 300 + 750 * (i - 1),
                                    3600, 600);
        option.Container = "FrameA";
        option.Caption = u"  ";
        records.push_back(option);
    }
    for (int i = 1; i <= 2; ++i) {
        ControlRecord option = Make("B" + std::to_string(i), ControlClass::OptionButton, 240, 300 + 750 * (i - 1),
                                    3000, 600);
        option.Container = "FrameB";
        records.push_back(option);
    }
    return records;
}

// Turns the state of all five options into one string such as 'A2 B1'. The fixed order of names
// makes it comparable, two chosen in one frame would show as 'A1 A2', and with none chosen the
// string is empty.
QString Chosen(const forms::Form& form)
{
    QString chosen;
    // Each value is exactly -1 or 0; anything else shows up as "?".
    for (const char* name : {"A1", "A2", "A3", "B1", "B2"}) {
        const Integer value = form.Get<forms::OptionButton>(name).Value();
        if (value == True)
            chosen += QString::fromLatin1(name) + QLatin1Char(' ');
        else if (value != False)
            chosen += QStringLiteral("? ");
    }
    return chosen.trimmed();
}

void Click(const forms::Form& form, const char* name)
{
    // Without a position the click goes to the middle of the widget.
    QTest::mouseClick(form.Find(name)->Widget(), Qt::LeftButton);
}

} // namespace

void TestFormsControls::optionGroupClicks()
{
    auto form = Build(TwoGroups());
    QVERIFY(ShowForm(*form));
    QCOMPARE(Chosen(*form), QString());
    Click(*form, "A1");
    QCOMPARE(Chosen(*form), QStringLiteral("A1"));
    Click(*form, "A3");
    QCOMPARE(Chosen(*form), QStringLiteral("A3"));
    Click(*form, "A3"); // on the chosen one: it stays chosen
    QCOMPARE(Chosen(*form), QStringLiteral("A3"));
    Click(*form, "A2");
    QCOMPARE(Chosen(*form), QStringLiteral("A2"));
    // Anywhere in its box, not only on the circle.
    QWidget* a1 = form->Find("A1")->Widget();
    // The box is 240 by 40 pixels, so this is (235, 37), close to its far corner. Qt's own radio
    // button takes clicks on the circle and the text alone, and the caption here is two blanks;
    // the rest of the box has to be made to answer.
    QTest::mouseClick(a1, Qt::LeftButton, {}, QPoint(a1->width() - 5, a1->height() - 3));
    QCOMPARE(Chosen(*form), QStringLiteral("A1"));
}

void TestFormsControls::optionValueZeroClearsThatOptionAlone()
{
    auto form = Build(TwoGroups());
    QVERIFY(ShowForm(*form));
    Click(*form, "A2");
    Click(*form, "B1");
    QCOMPARE(Chosen(*form), QStringLiteral("A2 B1"));
    form->Get<forms::OptionButton>("A1").SetValue(False); // not chosen: nothing changes
    QCOMPARE(Chosen(*form), QStringLiteral("A2 B1"));
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so a plain call
    // would leave A2 chosen. Exclusivity has to give way for this one write and be back
    // afterwards, which the later click on A2 and the write to A3 check.
    form->Get<forms::OptionButton>("A2").SetValue(False); // the chosen one is cleared
    QCOMPARE(Chosen(*form), QStringLiteral("B1"));
    form->Get<forms::OptionButton>("B1").SetValue(False);
    QCOMPARE(Chosen(*form), QString());
    // After clearing, a click chooses again.
    Click(*form, "A2");
    QCOMPARE(Chosen(*form), QStringLiteral("A2"));
    // Writing -1 chooses, and clears the rest of its group.
    form->Get<forms::OptionButton>("A3").SetValue(True);
    QCOMPARE(Chosen(*form), QStringLiteral("A3"));
}

// Exclusivity ends at the frame: choosing B2 leaves A1, and choosing B1 clears B2 alone. The last
// step takes the other way in, a write of True from code, which must keep to the same group.
void TestFormsControls::optionsInDifferentFramesAreSeparateGroups()
{
    auto form = Build(TwoGroups());
    QVERIFY(ShowForm(*form));
    Click(*form, "A1");
    Click(*form, "B2");
    QCOMPARE(Chosen(*form), QStringLiteral("A1 B2"));
    Click(*form, "B1");
    QCOMPARE(Chosen(*form), QStringLiteral("A1 B1"));
    Click(*form, "A3");
    QCOMPARE(Chosen(*form), QStringLiteral("A3 B1"));
    form->Get<forms::OptionButton>("B2").SetValue(True);
    QCOMPARE(Chosen(*form), QStringLiteral("A3 B2"));
}

// The second Space tells an option from a check box: it must not switch off what the first
// switched on. The focus is waited for, because the window system may grant it later than setFocus
// returns.
void TestFormsControls::optionSpaceChooses()
{
    auto form = Build(TwoGroups());
    QVERIFY(ShowForm(*form));
    QVERIFY(ActivateForm(*form));
    Click(*form, "A1");
    QWidget* a2 = form->Find("A2")->Widget();
    a2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), a2);
    QTest::keyClick(a2, Qt::Key_Space);
    QCOMPARE(Chosen(*form), QStringLiteral("A2"));
    QTest::keyClick(a2, Qt::Key_Space); // again: still chosen
    QCOMPARE(Chosen(*form), QStringLiteral("A2"));
}

namespace {

QAccessibleInterface* Accessible(const forms::Form& form, const char* name)
{
    // Qt makes the interface on demand and keeps it in its own cache, so callers do not delete it.
    return QAccessible::queryAccessibleInterface(form.Find(name)->Widget());
}

// A screen reader's action on the control of that name.
void ActOn(const forms::Form& form, const char* name)
{
    // The qualifier is needed: this function's own name hides the one from the support namespace,
    // which takes a control instead of a form and a name.
    support::ActOn(*form.Find(name));
}

} // namespace

void TestFormsControls::optionGroupOnEveryPath_data()
{
    // The acts are names of options, one action after another. The other column is what Chosen
    // must give at the end, so its names stand in that helper's order, FrameA first: acts on A1,
    // B2, A2 and B1 end as 'A2 B1'.
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("each in turn") << QStringList{"A1", "A2", "A3"} << QStringLiteral("A3");
    QTest::newRow("back and again") << QStringList{"A3", "A1", "A3", "A2"} << QStringLiteral("A2");
    QTest::newRow("the chosen one twice") << QStringList{"A2", "A2"} << QStringLiteral("A2");
    QTest::newRow("both frames") << QStringList{"A1", "B2", "A2", "B1"} << QStringLiteral("A2 B1");
}

// Drives the options through the accessibility interface instead of mouse or keyboard, so the
// group rule cannot rest on the handling of mouse and key events.
void TestFormsControls::optionGroupOnEveryPath()
{
    QFETCH(QStringList, acts);
    QFETCH(QString, chosen);
    auto form = Build(TwoGroups());
    QVERIFY(ShowForm(*form));
    // A screen reader announces a group of choices, not independent boxes.
    for (const char* name : {"A1", "A2", "A3", "B1", "B2"})
        QCOMPARE(Accessible(*form, name)->role(), QAccessible::RadioButton);
    for (const QString& name : acts) {
        ActOn(*form, qPrintable(name));
        // At most one chosen in each frame, after every action.
        const QString now = Chosen(*form);
        // Counting a letter counts the chosen options of its frame: 'A1 A3 B2' would give two for
        // A and fail.
        QVERIFY2(now.count(QLatin1Char('A')) <= 1 && now.count(QLatin1Char('B')) <= 1, qPrintable(now));
    }
    QCOMPARE(Chosen(*form), chosen);
    // left(2) is the first name in the string, and the state a screen reader would announce must
    // agree with Value.
    QVERIFY(Accessible(*form, qPrintable(chosen.left(2)))->state().checked);
    // The run time can still clear the chosen option, and the group holds after.
    form->Get<forms::OptionButton>(qPrintable(chosen.left(2))).SetValue(False);
    // mid(3) drops the first name and the blank after it: 'A2 B1' leaves 'B1', and 'A3' alone
    // leaves the empty string.
    QCOMPARE(Chosen(*form), chosen.mid(3));
    ActOn(*form, "A1");
    ActOn(*form, "A3");
    // startsWith, because in the row with both frames the choice in FrameB is still there and the
    // string is 'A3 B1'.
    QVERIFY(Chosen(*form).startsWith(QStringLiteral("A3")));
}

// Arrows move focus and choice together within one frame. From A1, with nothing chosen, Down takes
// A2, then A3, then wraps to A1, and Up wraps back to A3. Left acts as Up and Right as Down.
void TestFormsControls::optionArrowsMoveTheChoice()
{
    auto form = Build(TwoGroups());
    QVERIFY(ShowForm(*form));
    QVERIFY(ActivateForm(*form));
    QWidget* a1 = form->Find("A1")->Widget();
    a1->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), a1);
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "A2"}, {Qt::Key_Down, "A3"}, {Qt::Key_Down, "A1"}, // wraps within its frame
        {Qt::Key_Up, "A3"},   {Qt::Key_Left, "A2"}, {Qt::Key_Right, "A3"},
    };
    for (const auto& [key, expected] : steps) {
        Key(*form, key);
        QCOMPARE(Chosen(*form), QString::fromLatin1(expected));
        QCOMPARE(QApplication::focusWidget(), form->Find(expected)->Widget());
    }
    // A hidden option is passed over.
    form->Find("A1")->SetVisible(False);
    // A3 is chosen and A1, the next one after the wrap, is hidden, so Down has to land on A2.
    Key(*form, Qt::Key_Down);
    QCOMPARE(Chosen(*form), QStringLiteral("A2"));
    // A screen reader cannot put the focus into a hidden frame, where the
    // arrows would choose what nobody sees.
    QWidget* focused = QApplication::focusWidget();
    form->Find("FrameB")->SetVisible(False);
    QAccessibleInterface* hidden = Accessible(*form, "B1");
    // The focus request comes through the accessibility interface, past Tab and mouse, so it needs
    // a refusal of its own when the frame is hidden.
    hidden->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(QApplication::focusWidget(), focused);
    // Had the focus gone to B1, this Down would have acted in FrameB. From A2 it gives A3, and the
    // Up after the frame is shown again goes back to A2.
    Key(*form, Qt::Key_Down);
    QCOMPARE(Chosen(*form), QStringLiteral("A3"));
    form->Find("FrameB")->SetVisible(True);
    Key(*form, Qt::Key_Up);
    QCOMPARE(Chosen(*form), QStringLiteral("A2"));
    // The group is one tab stop: Tab leaves it for the next frame's options.
    Key(*form, Qt::Key_Tab);
    // Either option of FrameB may take the focus, as none is chosen there. Reaching A3 instead
    // would mean that the options are separate tab stops. Tab moves the focus and must leave the
    // choice alone.
    QVERIFY2(QApplication::focusWidget()->objectName().startsWith(QLatin1Char('B')),
             qPrintable(QApplication::focusWidget()->objectName()));
    QCOMPARE(Chosen(*form), QStringLiteral("A2"));
}

void TestFormsControls::chosenOptionStandsOut_data()
{
    // Two desktops on opposite sides, because the options keep their stored white ground on both.
    // A dot in the dark desktop's light text colour, drawn on the option's own white, would be
    // hard to see.
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light desktop") << QColor(0xEF, 0xEF, 0xEF) << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark desktop") << QColor(0x35, 0x35, 0x35) << QColor(0x23, 0x23, 0x23)
                                  << QColor(0xE0, 0xE0, 0xE0);
}

void TestFormsControls::chosenOptionStandsOut()
{
    QFETCH(QColor, window);
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    const QPalette saved = QApplication::palette();
    QPalette desktop = saved;
    desktop.setColor(QPalette::Window, window);
    desktop.setColor(QPalette::Base, base);
    desktop.setColor(QPalette::Text, text);
    desktop.setColor(QPalette::WindowText, text);
    QApplication::setPalette(desktop);
    auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });

    // As the answer options are stored: dark red on white.
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 150, 150, 6000, 2400);
    frame.BackColor = White;
    std::vector<ControlRecord> records{frame};
    for (const char* name : {"Option1", "Option2"}) {
        // Index 6 is the digit in 'Option1'. It sets the top, 480 twips for the first option and
        // 1200 for the second, which leaves 120 twips between boxes 600 high.
        ControlRecord option = Make(name, ControlClass::OptionButton, 240, name[6] == '1' ? 480 : 1200, 5000, 600);
        option.Container = "Frame1";
        option.BackColor = White;
        option.ForeColor = 0x00000080;
        option.Caption = u"  ";
        records.push_back(option);
    }
    auto form = Build(records);
    QVERIFY(ShowForm(*form));
    // One option is chosen and one is not, and otherwise they are alike, so the two grabs can be
    // compared at the same point.
    form->Get<forms::OptionButton>("Option1").SetValue(True);
    QWidget* chosen = form->Find("Option1")->Widget();
    QWidget* other = form->Find("Option2")->Widget();
    const QImage on = Grab(chosen);
    const QImage off = Grab(other);
    // The circle stands at the left edge, half-way down; its middle holds
    // the dot when chosen, and the circle's fill when not.
    const int size = chosen->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, chosen);
    // The circle's width comes from the style in use, since styles differ. For a width of 13 the
    // point is 13 / 2 + 1 = 7 pixels in, by integer division.
    const QPoint middle(size / 2 + 1, chosen->height() / 2 + 1);
    const auto lightness = [](QColor c) { return c.lightness(); };
    const int dot = lightness(on.pixelColor(middle));
    const int circle = lightness(off.pixelColor(middle));
    // Lightness runs from 0 to 255. By the palettes the gap would be 255 on the light desktop and
    // 224 - 35 = 189 on the dark one; asking for 100 leaves room for blending.
    QVERIFY2(std::abs(dot - circle) >= 100,
             qPrintable(QStringLiteral("dot %1, circle %2").arg(on.pixelColor(middle).name(),
                                                                off.pixelColor(middle).name())));
    // The circle's fill is the desktop's window background, the dot its text.
    QVERIFY2(std::abs(circle - lightness(base)) <= 24, qPrintable(off.pixelColor(middle).name()));
    // The dot is small and may be blended with the fill around it, so it gets the wider margin, 64
    // against 24.
    QVERIFY2(std::abs(dot - lightness(text)) <= 64, qPrintable(on.pixelColor(middle).name()));
}

void TestFormsControls::frameClipsItsOptions()
{
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 300, 600, 3000, 2400); // 20..220 x 40..200
    frame.BackColor = White;
    ControlRecord option = Make("Option1", ControlClass::OptionButton, 240, 480, 8265, 1095);
    option.Container = "Frame1";
    option.BackColor = 0x0000FF00; // green
    auto form = Build({frame, option});
    QVERIFY(ShowForm(*form));
    QWidget* f = form->Find("Frame1")->Widget();
    QWidget* o = form->Find("Option1")->Widget();

    QCOMPARE(o->parentWidget(), f);
    // In pixels the option starts at 20 + 16 = 36 and its full box runs to 587, while the frame
    // ends at 220. The width of 567 - 16 = 551 is checked first, so that the clipping seen below
    // comes from the frame and not from a narrower option.
    QCOMPARE(o->width(), Px(240 + 8265) - 16); // not squeezed
    QVERIFY(o->geometry().right() > f->width());

    const QImage image = Grab(form->Widget());
    // The row through the middle of the option, in the form's coordinates: 40 + 32 + 73 / 2 = 108.
    const int y = f->y() + o->y() + o->height() / 2;
    const QColor green(0, 255, 0);
    // Inside the frame the option shows...
    QCOMPARE(PixelAt(image, {f->x() + f->width() - 10, y}), green);
    // ...and right of the frame's edge the form does, though the option
    // reaches much further.
    for (int x = f->x() + f->width(); x < f->x() + o->geometry().right(); x += 7)
        QCOMPARE(PixelAt(image, {x, y}), QColor(Qt::white));
    // A click there reaches no option either.
    QTest::mouseClick(form->Widget(), Qt::LeftButton, {}, QPoint(f->x() + f->width() + 20, y));
    // The click at pixel 240 was right of the frame but within the option's full box, and must
    // have chosen nothing. The next one, at pixel 200, is inside the frame on the same row and has
    // to choose.
    QCOMPARE(form->Get<forms::OptionButton>("Option1").Value(), False);
    QTest::mouseClick(form->Widget(), Qt::LeftButton, {}, QPoint(f->x() + f->width() - 20, y));
    QCOMPARE(form->Get<forms::OptionButton>("Option1").Value(), True);
}

// --- front-to-back order ----------------------------------------------------

void TestFormsControls::windowedInFrontOfWindowless()
{
    // The windowless controls come first in stored order, and still lie behind.
    ControlRecord label = Make("Label1", ControlClass::Label, 150, 150, 3000, 1500);
    label.BackColor = 0x0000FFFF; // yellow
    ControlRecord image = Make("Image1", ControlClass::Image, 150, 2250, 3000, 1500);
    ControlRecord button = Make("Command1", ControlClass::CommandButton, 1500, 600, 3000, 2700);
    button.Style = 1;
    button.BackColor = 0x00FF0000; // blue
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 1500, 3600, 3000, 1200);
    frame.BackColor = 0x00FF00FF; // magenta
    ControlRecord cover = Make("Label2", ControlClass::Label, 150, 3900, 3000, 600);
    cover.BackColor = 0x0000FFFF;
    auto form = Build({label, image, cover, button, frame});
    QVERIFY(ShowForm(*form));
    int clicks = 0;
    form->Get<forms::CommandButton>("Command1").OnClick([&] { ++clicks; });

    // The label spans 10 to 210 by 10 to 110 pixels and the button 100 to 300 by 40 to 220, so
    // (120, 60) lies in both. The button is stored later and by that order alone would lie behind;
    // being a windowed control has to put it in front.
    const QPoint overLabel(120, 60); // inside both the label and the button
    const QPoint overImage(120, 160);
    const QPoint overCover(120, 275);
    QVERIFY(form->Find("Label1")->Widget()->geometry().contains(overLabel));
    QVERIFY(form->Find("Command1")->Widget()->geometry().contains(overLabel));
    // The stacking is checked in three ways: childAt for the widget in front, pixels for what is
    // painted there, and a click for the procedure that runs.
    QCOMPARE(form->Widget()->childAt(overLabel), form->Find("Command1")->Widget());
    QCOMPARE(form->Widget()->childAt(overImage), form->Find("Command1")->Widget());
    QCOMPARE(form->Widget()->childAt(overCover), form->Find("Frame1")->Widget());
    const QImage image1 = Grab(form->Widget());
    QCOMPARE(PixelAt(image1, overLabel), QColor(0, 0, 255));
    QCOMPARE(PixelAt(image1, overCover), QColor(255, 0, 255));
    QCOMPARE(PixelAt(image1, {30, 60}), QColor(255, 255, 0)); // the label where nothing covers it

    QTest::mouseClick(form->Widget(), Qt::LeftButton, {}, overLabel);
    QCOMPARE(clicks, 1);
}

void TestFormsControls::earlierInFrontWithinAKind()
{
    ControlRecord first = Make("Command1", ControlClass::CommandButton, 150, 150, 3000, 1500);
    first.Style = 1;
    first.BackColor = 0x000000FF; // red
    ControlRecord second = Make("Command2", ControlClass::CommandButton, 1500, 750, 3000, 1500);
    second.Style = 1;
    second.BackColor = 0x00FF0000; // blue
    ControlRecord upper = Make("Label1", ControlClass::Label, 150, 3000, 3000, 1500);
    upper.BackColor = 0x0000FFFF; // yellow
    ControlRecord lower = Make("Label2", ControlClass::Label, 1500, 3600, 3000, 1500);
    lower.BackColor = 0x00FFFF00; // cyan
    auto form = Build({first, upper, second, lower});
    QVERIFY(ShowForm(*form));
    int firstClicks = 0, secondClicks = 0;
    form->Get<forms::CommandButton>("Command1").OnClick([&] { ++firstClicks; });
    form->Get<forms::CommandButton>("Command2").OnClick([&] { ++secondClicks; });

    // In pixels the red button covers 10 to 210 by 10 to 110 and the blue one 100 to 300 by 50 to
    // 150, so (150, 80) is in both and (250, 130) in the blue one alone. The labels overlap in the
    // same manner further down.
    const QPoint buttons(150, 80); // in both buttons
    const QPoint labels(150, 280); // in both labels
    QCOMPARE(form->Widget()->childAt(buttons), form->Find("Command1")->Widget());
    QCOMPARE(form->Widget()->childAt(labels), form->Find("Label1")->Widget());
    const QImage image = Grab(form->Widget());
    QCOMPARE(PixelAt(image, buttons), QColor(255, 0, 0));
    QCOMPARE(PixelAt(image, labels), QColor(255, 255, 0));
    QCOMPARE(PixelAt(image, {250, 130}), QColor(0, 0, 255)); // the second button outside the overlap
    QCOMPARE(PixelAt(image, {250, 320}), QColor(0, 255, 255));

    // The order of the form's children is front to back from the end.
    QList<QWidget*> stacking;
    for (QObject* child : form->Widget()->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            stacking.push_back(widget);
    // Stored order mixes the kinds: Command1, Label1, Command2, Label2. From back to front it must
    // become Label2, Label1, Command2, Command1, so labels go below buttons and each kind is
    // reversed. The exact indexes also require that no other child widget lies beneath these four.
    QCOMPARE(stacking.indexOf(form->Find("Command1")->Widget()), 3);
    QCOMPARE(stacking.indexOf(form->Find("Command2")->Widget()), 2);
    QCOMPARE(stacking.indexOf(form->Find("Label1")->Widget()), 1);
    QCOMPARE(stacking.indexOf(form->Find("Label2")->Widget()), 0);

    QTest::mouseClick(form->Widget(), Qt::LeftButton, {}, buttons);
    QCOMPARE(firstClicks, 1);
    QCOMPARE(secondClicks, 0);
    QTest::mouseClick(form->Widget(), Qt::LeftButton, {}, QPoint(250, 130));
    QCOMPARE(firstClicks, 1);
    QCOMPARE(secondClicks, 1);
}

void TestFormsControls::linesDrawnOverLaterLabels()
{
    // As on the start screen: the lines stand before the label they cross.
    auto form = Build({MakeLine("Line1", 0, 1500, 6000, 1500, Red),
                       [] {
                           ControlRecord label = Make("Label1", ControlClass::Label, 750, 750, 3000, 1500);
                           label.BackColor = 0x00FF0000;
                           return label;
                       }()});
    QVERIFY(ShowForm(*form));
    const QImage image = Grab(form->Widget());
    // Row 100 is 1500 twips, and the label covers 50 to 250 by 50 to 150. One row higher the
    // label's blue must show, so the red comes from a line and not from a wider band.
    QCOMPARE(PixelAt(image, {100, 100}), QColor(255, 0, 0)); // on the label
    QCOMPARE(PixelAt(image, {100, 99}), QColor(0, 0, 255));
    QCOMPARE(PixelAt(image, {20, 100}), QColor(255, 0, 0)); // off the label
}

// --- clicks and the keyboard ------------------------------------------------

void TestFormsControls::clicksReachOnlyCommandButtons()
{
    ControlRecord label = Make("Label1", ControlClass::Label, 150, 150, 1500, 600);
    label.Caption = u"текст";
    ControlRecord image = Make("Image1", ControlClass::Image, 1800, 150, 1500, 600);
    ControlRecord line = MakeLine("Line1", 150, 1200, 3000, 1200, Red);
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 150, 1500, 3000, 1500);
    frame.Caption = u"выберите ответ";
    ControlRecord option = Make("Option1", ControlClass::OptionButton, 150, 600, 2000, 450);
    option.Container = "Frame1";
    ControlRecord button = Make("Command1", ControlClass::CommandButton, 3600, 150, 1500, 600);
    button.Caption = u"пуск";
    ControlRecord other = Make("Command2", ControlClass::CommandButton, 3600, 1500, 1500, 600);
    auto form = Build({label, image, line, frame, option, button, other});
    int first = 0, second = 0, load = 0;
    // Load is counted as well, to show that clicks on the form's own ground do not raise it again.
    form->OnLoad([&] { ++load; });
    form->Get<forms::CommandButton>("Command1").OnClick([&] { ++first; });
    form->Get<forms::CommandButton>("Command2").OnClick([&] { ++second; });
    QVERIFY(ShowForm(*form));
    QCOMPARE(load, 1);

    QWidget* f = form->Find("Frame1")->Widget();
    // In pixels the line lies on row 80, the frame covers rows 100 to 199, and the option inside
    // it ends at 170. Five rows above the frame's bottom is therefore clear of the option.
    const QPoint nonButtons[] = {
        form->Find("Label1")->Widget()->geometry().center(),
        form->Find("Image1")->Widget()->geometry().center(),
        QPoint(100, 80), // on the line
        f->geometry().topLeft() + QPoint(20, 5), // the frame's caption
        f->geometry().bottomLeft() + QPoint(10, -5), // the frame's inside, below the option
        QPoint(590, 390), // the form itself
    };
    for (const QPoint& point : nonButtons) {
        // Guards the table itself: if a point lay over Command1, a click counted below would say
        // nothing about the other controls.
        QVERIFY(form->Widget()->childAt(point) != form->Find("Command1")->Widget());
        QTest::mouseClick(form->Widget(), Qt::LeftButton, {}, point);
        // A double click reaches a widget as an event of its own kind, so it is tried on the same
        // points.
        QTest::mouseDClick(form->Widget(), Qt::LeftButton, {}, point);
    }
    QCOMPARE(first, 0);
    QCOMPARE(second, 0);
    QCOMPARE(load, 1);
    QCOMPARE(form->Ended(), false);

    // The counts are read after each click, so they show that a button runs its own procedure once
    // and leaves the other button's alone.
    Click(*form, "Command1");
    QCOMPARE(first, 1);
    QCOMPARE(second, 0);
    Click(*form, "Command1");
    QCOMPARE(first, 2);
    Click(*form, "Command2");
    QCOMPARE(first, 2);
    QCOMPARE(second, 1);
    Click(*form, "Option1"); // an option only chooses
    QCOMPARE(first, 2);
    QCOMPARE(second, 1);
    QCOMPARE(form->Get<forms::OptionButton>("Option1").Value(), True);
}

// A Click procedure is bound to a button itself; a name that holds no
// button cannot be bound.
void TestFormsControls::clickBindsOnlyToAButton()
{
    // Label1 exists but is of another class, and Nothing does not exist at all; both must raise
    // the same kind of error. The binding to the real button at the end must go through without
    // one.
    auto form = Build({Make("Label1", ControlClass::Label, 150, 150, 1500, 600),
                       Make("Command1", ControlClass::CommandButton, 150, 1500, 1500, 600)});
    for (const char* name : {"Label1", "Nothing"})
        QCOMPARE(RaisedBy([&] { form->Get<forms::CommandButton>(name).OnClick([] {}); }),
                 std::optional(ErrorKind::PropertyCallFailed));
    form->Get<forms::CommandButton>("Command1").OnClick([] {});
}

// Qt's push button answers Space by itself, but Return and keypad Enter only if it is a default or
// auto-default button. noButtonIsDefault requires that it is neither, so the forms layer has to
// handle those keys. With Ctrl held, Return must do nothing.
void TestFormsControls::keyboardActivatesFocusedButton()
{
    auto form = Build({Make("Command1", ControlClass::CommandButton, 150, 150, 1500, 600),
                       Make("Command2", ControlClass::CommandButton, 150, 1500, 1500, 600)});
    int first = 0, second = 0;
    form->Get<forms::CommandButton>("Command1").OnClick([&] { ++first; });
    form->Get<forms::CommandButton>("Command2").OnClick([&] { ++second; });
    QVERIFY(ShowForm(*form));
    QVERIFY(ActivateForm(*form));
    QWidget* button = form->Find("Command1")->Widget();
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(first, 1);
    // The key goes to whatever has the focus at that moment, so this press also shows that the
    // click before it left the focus on the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(first, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(first, 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A); // not an activation
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(first, 3);
    QCOMPARE(second, 0);
}

// A default button would be pressed by Enter from other controls. Both Qt flags must be off on
// each button, and keys sent to an option then show the effect. The short wait lets a queued click
// arrive before the count is read.
void TestFormsControls::noButtonIsDefault()
{
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 3000, 150, 3000, 1500);
    ControlRecord option = Make("Option1", ControlClass::OptionButton, 150, 400, 2000, 450);
    option.Container = "Frame1";
    ControlRecord first = Make("Command1", ControlClass::CommandButton, 150, 150, 1500, 600);
    first.Style = 1;
    ControlRecord second = Make("Command2", ControlClass::CommandButton, 150, 1500, 1500, 600);
    auto form = Build({first, second, frame, option});
    int clicks = 0;
    form->Get<forms::CommandButton>("Command1").OnClick([&] { ++clicks; });
    form->Get<forms::CommandButton>("Command2").OnClick([&] { ++clicks; });
    QVERIFY(ShowForm(*form));
    QVERIFY(ActivateForm(*form));
    for (const char* name : {"Command1", "Command2"}) {
        auto* button = qobject_cast<QPushButton*>(form->Find(name)->Widget());
        QVERIFY(button);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // Enter or Escape with the focus on an option presses no button.
    QWidget* o = form->Find("Option1")->Widget();
    o->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), o);
    QTest::keyClick(o, Qt::Key_Return);
    QTest::keyClick(o, Qt::Key_Escape);
    QTest::qWait(50);
    QCOMPARE(clicks, 0);
}

// By TabIndex the order is CommandFirst 0, Frame1 1, OptionTwo 2, CommandThird 3, OptionFour 4,
// Label1 5, CommandHidden 6, CommandLate 7. Without those that take no focus, Tab from
// CommandFirst visits OptionTwo, CommandThird, OptionFour and CommandLate, then wraps.
void TestFormsControls::tabOrderFollowsTabIndex()
{
    // Stored order differs from tab order on purpose.
    ControlRecord late = Make("CommandLate", ControlClass::CommandButton, 150, 150, 1500, 450);
    late.TabIndex = 7;
    ControlRecord third = Make("CommandThird", ControlClass::CommandButton, 150, 750, 1500, 450);
    third.TabIndex = 3;
    ControlRecord hidden = Make("CommandHidden", ControlClass::CommandButton, 150, 1350, 1500, 450);
    hidden.TabIndex = 6;
    hidden.Visible = false;
    ControlRecord first = Make("CommandFirst", ControlClass::CommandButton, 150, 1950, 1500, 450);
    first.TabIndex = 0;
    ControlRecord frame = Make("Frame1", ControlClass::Frame, 2400, 150, 4500, 3000);
    frame.TabIndex = 1;
    // In a frame of its own: the options of one frame are a single tab stop.
    ControlRecord frameTwo = Make("Frame2", ControlClass::Frame, 7050, 150, 1800, 3000);
    ControlRecord optionFour = Make("OptionFour", ControlClass::OptionButton, 150, 300, 1500, 450);
    optionFour.Container = "Frame2";
    optionFour.TabIndex = 4;
    ControlRecord optionTwo = Make("OptionTwo", ControlClass::OptionButton, 150, 900, 3000, 450);
    optionTwo.Container = "Frame1";
    optionTwo.TabIndex = 2;
    ControlRecord label = Make("Label1", ControlClass::Label, 150, 3300, 3000, 450);
    label.TabIndex = 5;
    ControlRecord image = Make("Image1", ControlClass::Image, 3300, 3300, 3000, 450);
    auto form = Build({late, third, hidden, first, frame, frameTwo, optionFour, optionTwo, label, image});
    QVERIFY(ShowForm(*form));
    QVERIFY(ActivateForm(*form));

    // Focuses CommandFirst, then collects the names reached by pressing Tab. QVERIFY cannot stand
    // in a lambda that returns a value, as it returns without one on failure; an empty list comes
    // back instead and fails the comparison.
    const auto tour = [&](int steps) {
        QStringList names;
        QWidget* start = form->Find("CommandFirst")->Widget();
        start->setFocus();
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == start; }))
            return names;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    };
    QCOMPARE(tour(6), (QStringList{"OptionTwo", "CommandThird", "OptionFour", "CommandLate", "CommandFirst",
                                   "OptionTwo"}));
    // Shown later, a button takes its place by its index.
    form->Find("CommandHidden")->SetVisible(True);
    // Index 6 falls between OptionFour and CommandLate, so a button that was hidden when the form
    // first appeared must still have its place kept in the chain.
    QCOMPARE(tour(5), (QStringList{"OptionTwo", "CommandThird", "OptionFour", "CommandHidden", "CommandLate"}));
    // Labels, frames and images never take the focus.
    for (const char* name : {"Label1", "Frame1", "Image1"})
        QCOMPARE(form->Find(name)->Widget()->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(form->Find("Label1")->Widget(), Qt::LeftButton);
    // The second tour ended on CommandLate, and the click on the label must leave the focus there.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CommandLate"));
}

namespace {

// A form whose buttons each hide themselves, and how often each ran.
struct SelfHiding {
    std::unique_ptr<forms::Form> form;
    // operator[] adds a zero for a name not seen yet, so asking for a button that did not run
    // gives 0.
    std::map<std::string, int> runs;
};

// Command1 (tab 0) hides itself and shows Command3; Command3 (tab 2) hides
// itself; Command2 (tab 1) stays hidden. Option1 (tab 3) can be shown too.
std::unique_ptr<SelfHiding> MakeSelfHiding(bool withOption)
{
    // Held by pointer because the Click procedures keep a reference to runs inside this object. If
    // the object were returned by value, it could move and leave them with a dangling reference.
    auto made = std::make_unique<SelfHiding>();
    std::vector<ControlRecord> records;
    for (int i = 0; i < 3; ++i) {
        records.push_back(Make("Command" + std::to_string(i + 1), ControlClass::CommandButton, 150, 150 + 750 * i,
                               1500, 600));
        records.back().TabIndex = i;
        records.back().Visible = i == 0;
    }
    if (withOption) {
        ControlRecord frame = Make("Frame1", ControlClass::Frame, 3000, 150, 3000, 1500);
        ControlRecord option = Make("Option1", ControlClass::OptionButton, 150, 400, 2000, 450);
        option.Container = "Frame1";
        option.TabIndex = 3;
        records.push_back(frame);
        records.push_back(option);
    }
    made->form = Build(records);
    forms::Form& form = *made->form;
    auto& runs = made->runs;
    form.Get<forms::CommandButton>("Command1").OnClick([&form, &runs] {
        ++runs["Command1"];
        // The button is hidden while its own click is still being handled, so hiding must not
        // destroy anything that the handling still uses.
        form.Find("Command1")->SetVisible(False);
        form.Find("Command3")->SetVisible(True);
    });
    form.Get<forms::CommandButton>("Command2").OnClick([&runs] { ++runs["Command2"]; });
    form.Get<forms::CommandButton>("Command3").OnClick([&form, &runs] {
        ++runs["Command3"];
        form.Find("Command3")->SetVisible(False);
    });
    return made;
}

// Shows the form with the focus on Command1.
bool FocusOnFirst(forms::Form& form)
{
    // Without an active window Qt reports no focus widget, and the tests that send keys would
    // prove nothing. Callers check the result before they go on.
    if (!ShowForm(form) || !ActivateForm(form))
        return false;
    QWidget* one = form.Find("Command1")->Widget();
    one->setFocus();
    return QTest::qWaitFor([one] { return QApplication::focusWidget() == one; });
}

} // namespace

void TestFormsControls::hiddenButtonTakesNoInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("Space") << QStringLiteral("Space");
    QTest::newRow("Enter") << QStringLiteral("Enter");
    QTest::newRow("keypad Enter") << QStringLiteral("keypad Enter");
    QTest::newRow("screen reader's press") << QStringLiteral("press");
}

void TestFormsControls::hiddenButtonTakesNoInput()
{
    QFETCH(QString, input);
    auto made = MakeSelfHiding(false);
    forms::Form& form = *made->form;
    QVERIFY(FocusOnFirst(form));
    QWidget* one = form.Find("Command1")->Widget();
    QWidget* two = form.Find("Command2")->Widget();
    // Sends the input straight to the given widget and not to the one with the focus, which is the
    // way that stray input could still reach a hidden button.
    const auto give = [&](QWidget* target) {
        if (input == QLatin1String("press")) {
            ActOn(form, qPrintable(target->objectName()));
            QTest::qWait(300); // the press is animated
        } else if (input == QLatin1String("Space")) {
            QTest::keyClick(target, Qt::Key_Space);
        } else if (input == QLatin1String("Enter")) {
            QTest::keyClick(target, Qt::Key_Return);
        } else {
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        }
    };
    give(one);
    QCOMPARE(made->runs["Command1"], 1);
    // Hidden now, by its own procedure or from the start: input to it runs
    // nothing, even sent to the widget itself.
    give(one);
    give(two);
    QCOMPARE(made->runs["Command1"], 1);
    QCOMPARE(made->runs["Command2"], 0);
    // Shows that the procedure ran on after hiding its own button, to the statement that shows
    // Command3.
    QCOMPARE(form.Find("Command3")->Visible(), True);
}

void TestFormsControls::focusLeavesAHiddenControl_data()
{
    QTest::addColumn<bool>("withOption");
    QTest::addColumn<QString>("afterFirst");
    QTest::addColumn<QString>("afterSecond");
    // Command3 is next in tab order after Command1, past the hidden Command2;
    // after Command3 hides itself the search wraps past the end.
    QTest::newRow("buttons only") << false << QStringLiteral("Command3") << QString();
    QTest::newRow("with an option") << true << QStringLiteral("Command3") << QStringLiteral("Option1");
}

void TestFormsControls::focusLeavesAHiddenControl()
{
    QFETCH(bool, withOption);
    QFETCH(QString, afterFirst);
    QFETCH(QString, afterSecond);
    auto made = MakeSelfHiding(withOption);
    forms::Form& form = *made->form;
    QVERIFY(FocusOnFirst(form));

    // Key is given the form and not a widget, so the focus decides who gets the key. Space runs
    // Command1, which hides itself; the focus passes over the hidden Command2 to Command3, and
    // Return then runs that one.
    Key(form, Qt::Key_Space);
    QCOMPARE(made->runs["Command1"], 1);
    QCOMPARE(QApplication::focusWidget()->objectName(), afterFirst);
    Key(form, Qt::Key_Return);
    QCOMPARE(made->runs["Command3"], 1);
    if (afterSecond.isEmpty()) {
        // No shown control takes the focus: the form holds it.
        QCOMPARE(QApplication::focusWidget(), form.Widget());
    } else {
        QCOMPARE(QApplication::focusWidget()->objectName(), afterSecond);
    }
    // Four further keys must run none of the buttons, whether the focus is on the form or on
    // Option1. Space may choose the option, which is not counted here.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space})
        Key(form, key);
    QCOMPARE(made->runs["Command1"], 1);
    QCOMPARE(made->runs["Command2"], 0);
    QCOMPARE(made->runs["Command3"], 1);
}

// --- Load and the run -------------------------------------------------------

void TestFormsControls::loadRaisedOnceBeforeShown()
{
    ControlRecord button = Make("Command1", ControlClass::CommandButton, 150, 150, 1500, 600);
    auto form = Build({button});
    int loads = 0;
    bool shownDuringLoad = true;
    // The widget's state is read inside Load, because after Show it is visible either way and the
    // order could no longer be told.
    form->OnLoad([&] {
        ++loads;
        shownDuringLoad = form->Widget()->isVisible();
        form->Find("Command1")->SetVisible(False); // hidden before anything is drawn
    });
    QCOMPARE(loads, 0); // not while the form is built
    form->Show();
    QCOMPARE(loads, 1);
    QVERIFY(!shownDuringLoad);
    QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
    QVERIFY(!form->Find("Command1")->Widget()->isVisible());
    // Load belongs to the life of the form and not to each showing: asked for outright, or by a
    // second Show, the count stays at one.
    form->RaiseLoad();
    form->Show();
    QCOMPARE(loads, 1);
}

void TestFormsControls::runFormRunsUntilEnd()
{
    hooks_->EndAsTheRunTimeDoes();
    int loads = 0, clicks = 0, after = 0;
    bool visibleAtLoad = true;
    // The procedures use this raw pointer, as the local form is moved out and gone by the time
    // they run. The object stays at its address, since a move of the unique_ptr changes just its
    // owner.
    forms::Form* running = nullptr;
    const std::optional<int> status = RunFormWithin([&] {
        auto form = Build({Make("Command4", ControlClass::CommandButton, 150, 150, 1500, 600)});
        running = form.get();
        form->OnLoad([&] {
            ++loads;
            visibleAtLoad = running->Widget()->isVisible();
            // A timer of 0 fires once the event loop runs, after Load has returned. Clicking here
            // directly would end the run inside Load, a different case. With the widget as context
            // the call is dropped if the widget is destroyed first.
            QTimer::singleShot(0, running->Widget(), [&] {
                qobject_cast<QPushButton*>(running->Find("Command4")->Widget())->click();
            });
        });
        form->Get<forms::CommandButton>("Command4").OnClick([&] {
            ++clicks;
            forms::End();
            ++after;
        });
        return std::unique_ptr<forms::Form>(std::move(form));
    });
    // An empty status means that the loop was still running when the time allowed was over.
    QVERIFY2(status, "End did not leave the loop");
    QCOMPARE(*status, 0);
    QCOMPARE(loads, 1);
    QVERIFY(!visibleAtLoad);
    QCOMPARE(clicks, 1);
    // End does not return to the procedure, so the statement after it is not reached. Together
    // with status 0 and no report this marks an ordinary end.
    QCOMPARE(after, 0);
    QVERIFY(hooks_->reports.empty());
}

void TestFormsControls::runFormReportsError()
{
    hooks_->EndAsTheRunTimeDoes();
    forms::Form* running = nullptr;
    const std::optional<int> status = RunFormWithin([&] {
        auto form = Build({Make("Command2", ControlClass::CommandButton, 150, 150, 1500, 600)});
        running = form.get();
        form->OnLoad([&] {
            QTimer::singleShot(0, running->Widget(), [&] {
                qobject_cast<QPushButton*>(running->Find("Command2")->Widget())->click();
            });
        });
        // 32767 is the largest Integer, 16 bits wide, so adding 1 overflows. Nothing in the
        // procedure catches the error; it has to travel to the dispatch, be reported once and turn
        // into a non-zero exit status.
        form->Get<forms::CommandButton>("Command2").OnClick([] { forms::Add(32767, 1); });
        return std::unique_ptr<forms::Form>(std::move(form));
    });
    QVERIFY2(status, "the error did not leave the loop");
    QVERIFY(*status != 0);
    QCOMPARE(hooks_->Kinds(), (std::vector<ErrorKind>{ErrorKind::Overflow}));
}

// --- labels, images and lines -----------------------------------------------

void TestFormsControls::labelIsPlainWrappedTopLeft()
{
    ControlRecord record = Make("Label1", ControlClass::Label, 150, 150, 3000, 3000); // 200 by 200
    record.BackColor = White;
    record.ForeColor = Red;
    record.Font.Size = 12;
    record.Caption = u"слово слово слово слово слово слово слово слово слово слово слово слово";
    ControlRecord one = Make("Label2", ControlClass::Label, 3600, 150, 3000, 3000);
    one.BackColor = White;
    one.ForeColor = Red;
    one.Font.Size = 12;
    one.Caption = u"х";
    ControlRecord long_word = Make("Label3", ControlClass::Label, 150, 3300, 3000, 600);
    long_word.BackColor = White;
    long_word.ForeColor = Red;
    long_word.Font.Size = 12;
    long_word.Caption = u"слово слово слово слово слово слово слово слово слово слово";
    auto form = Build({record, one, long_word});
    QVERIFY(ShowForm(*form));
    // The limits below are taken from the font in use and not written as pixels, since fonts
    // differ between machines.
    const QFontMetrics metrics(form->Find("Label1")->Widget()->font());

    // Broken at blanks into several lines, all within the label's width.
    const QImage wrapped = Grab(form->Find("Label1")->Widget());
    const QRect ink = RedInkBox(wrapped);
    QVERIFY(!ink.isNull());
    // Ink taller than two line spacings needs at least three lines, so the words have been broken
    // more than once.
    QVERIFY2(ink.height() > 2 * metrics.lineSpacing(), qPrintable(QString::number(ink.height())));
    QVERIFY(ink.right() < wrapped.width());
    QVERIFY(ink.left() <= 2);
    QVERIFY(ink.top() < metrics.ascent());

    // A short caption sits in the top-left corner, not in the middle.
    const QRect small = RedInkBox(Grab(form->Find("Label2")->Widget()));
    QVERIFY(!small.isNull());
    // The label is 200 pixels square, so centred text would begin far to the right of column 2 and
    // far below the first line's ascent.
    QVERIFY(small.left() <= 2);
    QVERIFY(small.top() < metrics.ascent());
    QVERIFY(small.bottom() < metrics.height());

    // What does not fit in the height is cut off: the label below stays
    // clean, and the form under the short label shows nothing red.
    const QImage all = Grab(form->Widget());
    const QRect cut = form->Find("Label3")->Widget()->geometry();
    // QRect::bottom is the last row inside the rectangle, so the search begins one row below it
    // and covers 39 rows of the form.
    for (int x = cut.left(); x <= cut.right(); ++x)
        for (int y = cut.bottom() + 1; y < cut.bottom() + 40; ++y)
            QVERIFY(!IsRedInk(all.pixelColor(x, y)));
}

void TestFormsControls::labelKeepsItsSize()
{
    auto form = Build({Make("Label1", ControlClass::Label, 150, 150, 1500, 450)});
    QVERIFY(ShowForm(*form));
    auto& label = form->Get<forms::Label>("Label1");
    const QRect before = label.Widget()->geometry();
    label.SetCaption(u"очень длинная подпись, которая не помещается в одну строку и не в две строки");
    label.SetFontSize(36);
    // A change of text or font makes a QLabel ask for a new layout, which is handled later.
    // Running the pending events gives an unwanted resize the chance to happen before the geometry
    // is compared.
    QCoreApplication::processEvents();
    QCOMPARE(label.Widget()->geometry(), before);
    label.SetCaption(u"");
    QCoreApplication::processEvents();
    QCOMPARE(label.Widget()->geometry(), before);
}

void TestFormsControls::stretchedImageFillsItsBox()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ControlRecord record = Make("Image1", ControlClass::Image, 150, 150, 1200, 1200); // 80 by 80
    record.Picture = WriteQuadrantPicture(dir).toStdString();
    record.Stretch = true;
    auto form = Build({record});
    QVERIFY(ShowForm(*form));
    auto& image = form->Get<forms::Image>("Image1");
    QVERIFY(image.HasPicture());
    QCOMPARE(image.Widget()->size(), QSize(80, 80));
    const QImage shown = Grab(form->Widget());
    const QPoint at = image.Widget()->pos();
    // The box of 80 pixels gives each quarter 40. The corners alone would not prove stretching: a
    // picture repeated every 4 pixels passes them too, as 74 leaves 2 when divided by 4. At (60,
    // 60) such a pattern shows red, and the stretched picture yellow.
    QCOMPARE(PixelAt(shown, at + QPoint(5, 5)), QColor(Qt::red));
    QCOMPARE(PixelAt(shown, at + QPoint(74, 5)), QColor(Qt::green));
    QCOMPARE(PixelAt(shown, at + QPoint(5, 74)), QColor(Qt::blue));
    QCOMPARE(PixelAt(shown, at + QPoint(74, 74)), QColor(Qt::yellow));
    QCOMPARE(PixelAt(shown, at + QPoint(20, 20)), QColor(Qt::red));
    QCOMPARE(PixelAt(shown, at + QPoint(60, 60)), QColor(Qt::yellow));
    // Stretched with the box when its width changes.
    image.SetWidth(2400);
    // 2400 twips make 160 pixels, so the border between the left and right quarters moves from 40
    // to 80. The column x = 40, green before, must now be red.
    const QImage wider = Grab(form->Widget());
    QCOMPARE(PixelAt(wider, at + QPoint(150, 5)), QColor(Qt::green));
    QCOMPARE(PixelAt(wider, at + QPoint(40, 5)), QColor(Qt::red));
}

void TestFormsControls::unstretchedImageKeepsPictureSize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ControlRecord record = Make("Image1", ControlClass::Image, 150, 150, 1200, 1200);
    record.Picture = WriteQuadrantPicture(dir).toStdString();
    record.Stretch = false;
    auto form = Build({record});
    QVERIFY(ShowForm(*form));
    auto& image = form->Get<forms::Image>("Image1");
    // The box takes the picture's size.
    QCOMPARE(image.Widget()->size(), QSize(4, 4));
    // 4 pixels times 15 are 60 twips: the stored 1200 by 1200 gives way to the picture's size, in
    // the properties as well as in the widget.
    QCOMPARE(image.Width(), 60.0f);
    QCOMPARE(image.Height(), 60.0f);
    // A wider box shows the picture at its own size; the rest is the form's.
    image.SetWidth(1200);
    QCOMPARE(image.Widget()->width(), 80);
    const QImage shown = Grab(form->Widget());
    const QPoint at = image.Widget()->pos();
    QCOMPARE(PixelAt(shown, at + QPoint(0, 0)), QColor(Qt::red));
    QCOMPARE(PixelAt(shown, at + QPoint(3, 0)), QColor(Qt::green));
    QCOMPARE(PixelAt(shown, at + QPoint(0, 3)), QColor(Qt::blue));
    QCOMPARE(PixelAt(shown, at + QPoint(3, 3)), QColor(Qt::yellow));
    // Columns 4, 9 and so on to 79 lie right of the picture. White there rules out a picture that
    // is stretched or repeated.
    for (int x = 4; x < 80; x += 5)
        QCOMPARE(PixelAt(shown, at + QPoint(x, 1)), QColor(Qt::white));
}

void TestFormsControls::imageWithoutPictureDrawsNothing()
{
    // The empty image lies in front of a coloured label (earlier in stored
    // order); what shows there is the label.
    ControlRecord empty = Make("Image8", ControlClass::Image, 600, 600, 1500, 1500);
    ControlRecord label = Make("Label1", ControlClass::Label, 150, 150, 4500, 3000);
    label.BackColor = 0x00FFFF00; // cyan
    label.Caption = u"ё";
    auto withImage = Build({empty, label});
    // This form lacks the image, so equal grabs mean that the image's box adds nothing: no ground,
    // no border, no placeholder.
    auto withoutImage = Build({label});
    QVERIFY(ShowForm(*withImage));
    QVERIFY(ShowForm(*withoutImage));
    auto& image = withImage->Get<forms::Image>("Image8");
    QVERIFY(!image.HasPicture());
    // Gives the comparison its worth: at its middle the image really is the widget in front, so
    // the label is seen through it and not over it.
    QCOMPARE(withImage->Widget()->childAt(image.Widget()->geometry().center()), image.Widget());
    QCOMPARE(Grab(withImage->Widget()), Grab(withoutImage->Widget()));
    image.SetVisible(False);
    QCOMPARE(Grab(withImage->Widget()), Grab(withoutImage->Widget()));
}

void TestFormsControls::lineIsSolidOnePixel_data()
{
    QTest::addColumn<QPoint>("from"); // twips
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<uint>("color");
    // The rows cover both directions of drawing and both choices of longer extent. In pixels the
    // steep one runs from (100, 300) to (40, 20), 280 down against 60 across.
    QTest::newRow("across, red") << QPoint(300, 300) << QPoint(3300, 300) << 0x000000FFu;
    QTest::newRow("across, right to left") << QPoint(3300, 600) << QPoint(300, 600) << 0x000000C0u;
    QTest::newRow("down, blue") << QPoint(600, 300) << QPoint(600, 3300) << 0x00FF0000u;
    QTest::newRow("slanting down") << QPoint(300, 300) << QPoint(3300, 1800) << 0x00008000u;
    QTest::newRow("slanting up, steep") << QPoint(1500, 4500) << QPoint(600, 300) << 0x00800080u;
}

void TestFormsControls::lineIsSolidOnePixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(uint, color);
    auto form = Build({MakeLine("Line1", from.x(), from.y(), to.x(), to.y(), color)});
    QVERIFY(ShowForm(*form));
    const QImage image = Grab(form->Widget());
    const QPointF a = QPointF(from) / 15.0, b = QPointF(to) / 15.0;
    const QColor ink = ColorOf(color);
    // Walk the line along its longer extent: every step strictly between
    // the ends holds exactly one pixel in the line's colour, on the line,
    // and nothing else is drawn anywhere.
    const bool shallow = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
    // low and high bound the walk along the longer extent. The 'slanting down' row goes from (20,
    // 20) to (220, 120), so it is walked in x from 20 to 220.
    const int low = int(std::lround(shallow ? std::min(a.x(), b.x()) : std::min(a.y(), b.y())));
    const int high = int(std::lround(shallow ? std::max(a.x(), b.x()) : std::max(a.y(), b.y())));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == QColor(Qt::white))
                continue;
            // Exact equality rules out antialiasing, which would leave pixels between the line's
            // colour and white.
            QCOMPARE(pixel, ink); // solid: no blended edge pixels
            ++inked;
        }
    // Both ends are left out, because whether the last pixel of a line is drawn is a matter of
    // convention. At each step between them the pixels across are searched, and exactly one must
    // match.
    for (int i = low + 1; i < high; ++i) {
        int count = 0;
        double other = 0;
        for (int j = 0; j < (shallow ? image.height() : image.width()); ++j)
            if (image.pixelColor(shallow ? QPoint(i, j) : QPoint(j, i)) == ink) {
                ++count;
                other = j;
            }
        QCOMPARE(count, 1);
        // t is the share of the way from a to b at this step. At x = 120 on the line from (20, 20)
        // to (220, 120) it is 0.5, so the ideal y is 70 and 69 to 71 is accepted.
        const double t = shallow ? (i - a.x()) / (b.x() - a.x()) : (i - a.y()) / (b.y() - a.y());
        const double ideal = shallow ? a.y() + t * (b.y() - a.y()) : a.x() + t * (b.x() - a.x());
        QVERIFY2(std::abs(other - ideal) <= 1.0, qPrintable(QStringLiteral("%1 vs %2").arg(other).arg(ideal)));
    }
    // A walk from 20 to 220 has found 199 pixels, one at each inner step. The limit of 201 leaves
    // room for the two ends and for nothing beside or beyond the line.
    QVERIFY(inked <= high - low + 1);
    form->Find("Line1")->SetVisible(False);
    const QImage hidden = Grab(form->Widget());
    // The midpoint was on the line while it was shown, (120, 70) for 'slanting down', so white
    // there means that hiding takes effect in the drawing.
    QCOMPARE(PixelAt(hidden, ((a + b) / 2).toPoint()), QColor(Qt::white));
}

// --- run-time errors at the dispatch ----------------------------------------

void TestFormsControls::errorInProcedureEndsRun_data()
{
    // fault picks the case in the test's Click procedure. The message is compared in full, with
    // the details in brackets, so the operands or the index have to reach the user.
    QTest::addColumn<int>("fault");
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("overflow") << 0 << ErrorKind::Overflow
                              << QStringLiteral("Run-time error '6': Overflow (32767 + 1)");
    QTest::newRow("subscript") << 1 << ErrorKind::SubscriptOutOfRange
                               << QStringLiteral("Run-time error '9': Subscript out of range (index 11 outside 1 to 10)");
    QTest::newRow("floating point") << 2 << ErrorKind::FloatingPoint
                                    << QStringLiteral("Run-time error '16': Floating-point error (division by zero)");
    QTest::newRow("property call")
        << 3 << ErrorKind::PropertyCallFailed
        << QStringLiteral("Run-time error '380': Property call failed (Label1.FontSize: invalid value)");
}

void TestFormsControls::errorInProcedureEndsRun()
{
    QFETCH(int, fault);
    QFETCH(ErrorKind, kind);
    QFETCH(QString, message);
    ControlRecord label = Make("Label1", ControlClass::Label, 150, 1500, 1500, 600);
    auto form = Build({Make("Command1", ControlClass::CommandButton, 150, 150, 1500, 600),
                       Make("Command2", ControlClass::CommandButton, 3000, 150, 1500, 600), label});
    // Three counters for three questions: whether the procedure started, whether it got past the
    // fault, and whether the other button can still run.
    int ran = 0, after = 0, other = 0;
    form->Get<forms::CommandButton>("Command1").OnClick([&] {
        ++ran;
        forms::FixedArray<Integer, 1, 10> order;
        // volatile makes the program read the zero at run time; a constant division could be
        // worked out by the compiler before CheckedDouble has anything to detect.
        static volatile double zero = 0.0;
        // Each fault must leave the procedure by an error before its break: 32767 + 1 passes the
        // range of Integer, 11 the bounds 1 to 10, the division has a zero divisor, and -1 is no
        // font size.
        switch (fault) {
        case 0: forms::Add(32767, 1); break;
        case 1: order(11) = 1; break;
        case 2: forms::CheckedDouble([] { return 1.0 / zero; }); break;
        case 3: form->Get<forms::Label>("Label1").SetFontSize(-1); break;
        }
        ++after;
        form->Get<forms::Label>("Label1").SetCaption(u"after");
    });
    form->Get<forms::CommandButton>("Command2").OnClick([&] { ++other; });
    QVERIFY(ShowForm(*form));

    Click(*form, "Command1");
    QCOMPARE(ran, 1);
    QCOMPARE(after, 0); // stopped at the raise
    // The caption is still empty, so the error ended the whole procedure and not just the failing
    // statement.
    QVERIFY(form->Get<forms::Label>("Label1").Caption().empty());
    QCOMPARE(hooks_->Kinds(), (std::vector<ErrorKind>{kind}));
    QCOMPARE(hooks_->reports.front().message, message);
    QCOMPARE(hooks_->terminations.size(), std::size_t{1});
    QVERIFY(hooks_->terminations.front() != 0);
    QVERIFY(form->Ended());
    QVERIFY(form->ExitStatus() != 0);

    // Nothing more runs, whichever button is pressed.
    qobject_cast<QPushButton*>(form->Find("Command1")->Widget())->click();
    // click() works on the button itself, so these checks do not depend on the window still taking
    // the mouse. Command2 has not run before, and its counter must stay 0: the error ends the form
    // and not just the procedure that failed.
    qobject_cast<QPushButton*>(form->Find("Command2")->Widget())->click();
    QCOMPARE(ran, 1);
    QCOMPARE(other, 0);
    QCOMPARE(hooks_->reports.size(), std::size_t{1});
    QCOMPARE(hooks_->terminations.size(), std::size_t{1});
}

// The quiet counterpart of an error: End also stops the procedure at once and closes the form to
// further clicks, but with no report and an exit status of 0.
void TestFormsControls::endStopsProcedure()
{
    auto form = Build({Make("Command4", ControlClass::CommandButton, 150, 150, 1500, 600),
                       Make("Command1", ControlClass::CommandButton, 3000, 150, 1500, 600)});
    int ran = 0, after = 0, other = 0;
    form->Get<forms::CommandButton>("Command4").OnClick([&] {
        ++ran;
        forms::End();
        ++after;
    });
    form->Get<forms::CommandButton>("Command1").OnClick([&] { ++other; });
    QVERIFY(ShowForm(*form));
    Click(*form, "Command4");
    QCOMPARE(ran, 1);
    QCOMPARE(after, 0);
    QVERIFY(hooks_->reports.empty());
    // Compared as a whole list, so a second termination fails here as surely as a wrong status.
    QCOMPARE(hooks_->terminations, (std::vector<int>{0}));
    QVERIFY(form->Ended());
    QCOMPARE(form->ExitStatus(), 0);
    qobject_cast<QPushButton*>(form->Find("Command1")->Widget())->click();
    qobject_cast<QPushButton*>(form->Find("Command4")->Widget())->click();
    QCOMPARE(other, 0);
    QCOMPARE(ran, 1);
    QCOMPARE(hooks_->terminations.size(), std::size_t{1});
}

void TestFormsControls::errorInLoadEndsBeforeShow()
{
    auto form = Build({Make("Command1", ControlClass::CommandButton, 150, 150, 1500, 600)});
    int after = 0;
    form->OnLoad([&] {
        forms::FixedArray<Integer, 1, 10> order;
        // The lower bound is 1, so index 0 raises. The error is dealt with inside Show, which
        // returns as usual with the run ended and the window still hidden.
        order(0) = 1;
        ++after;
    });
    form->Show();
    QCOMPARE(after, 0);
    QCOMPARE(hooks_->Kinds(), (std::vector<ErrorKind>{ErrorKind::SubscriptOutOfRange}));
    QCOMPARE(hooks_->terminations.size(), std::size_t{1});
    QVERIFY(hooks_->terminations.front() != 0);
    QVERIFY(form->Ended());
    QVERIFY(!form->Widget()->isVisible());
}

// Makes the application object and runs the tests. The moc output is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFormsControls)
#include "test_forms_controls.moc"
