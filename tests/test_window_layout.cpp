// The window as its stored layout builds it, before any click, as the
// window shows it: every control's parent, pixel box, caption, colours and
// font; the long captions, the title, the icon, the maximized white window
// and its restored size; the lines as drawn, the pictures, the tab order
// and which control lies in front.
#include "window_fixture.h"

#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QScreen>

#include <optional>

using namespace fixture;
using forms::Color;
using forms::ControlClass;

namespace {

// Filler for the Image rows: a data row must supply a value for every column, and control()
// returns before the colour checks when the class is Image, so this value is never compared.
constexpr Color None = 0xFFFFFFFFu; // no colour: an image or a line
constexpr Color ButtonText = forms::SystemColor(18);

// longCaptions() expects 132 characters here: 24 up to and including the colon, 32 blanks, then 76
// to the final full stop.
QString TopicText()
{
    return QStringLiteral("Вы открыли тест по теме:") + Blanks(32) +
           QStringLiteral("Синус, косинус, тангенс, котангенс острого угла прямоугольного треугольника.");
}

QString InstructionsFirst()
{
    return QStringLiteral(
        "Внимательно читайте вопрос и все варианты ответа. После чего щелкните мышью по правильному по "
        "Вашему мнению варианту ответа. Затем на кнопку ВОПРОС. Для начала теста нажмите на кнопку ПУСК.");
}

// The double blank after the comma and the single blank at the end belong to the stored caption
// and count towards the 86 characters longCaptions() expects. Tidying the text breaks that check
// and the Label4 row.
QString InstructionsLast()
{
    return QStringLiteral(
        "Миртанова Велина Радимовна Учитель математики,  информатики и вычислительной техники. ");
}

} // namespace

// All tests share one window, opened once and only read. A test that has to change the state of a
// window makes its own, as restoredClientArea() does.
class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        form_ = OpenWindow();
        // When initTestCase() fails, Qt Test runs none of the test functions, which is why they
        // use form_ without checking it again.
        QVERIFY(form_);
    }

    // Destroys the window as a step of the run; otherwise form_ would live as long as the test
    // object.
    void cleanupTestCase()
    {
        form_.reset();
    }

    // Runs after each test function and each data row, so a run-time error reported while the
    // comparisons passed still fails the row in which it happened.
    void cleanup()
    {
        QVERIFY2(hooks_.reports.empty(), qPrintable(hooks_.Reported()));
        hooks_.Clear();
    }

    void twentyFourControlsInStoredOrder()
    {
        // Joined into one string, the number of controls, their names and their order are checked
        // by a single comparison. The order is the stored one, not a numeric one: Image2 stands
        // between Image5 and Image4.
        QStringList names;
        for (const auto& control : form_->Controls())
            names << QString::fromStdString(control->Name());
        QCOMPARE(names.join(QLatin1Char(' ')),
                 QStringLiteral("Command4 Command3 Command2 Command1 Frame1 Option4 Option3 Option2 Option1 "
                                "Image8 Image7 Image6 Image5 Image2 Image4 Image3 Image1 Label5 Line2 Line1 "
                                "Label4 Label3 Label2 Label1"));
    }

    // Each control as the window shows it: its parent, its pixel box, its
    // caption, colours and font, and whether it takes the focus. Where a
    // property shows, that is what is checked, not the stored record.
    void control_data()
    {
        // Each row streams its values in the order of these columns, and Qt Test asserts when the
        // type of a value differs from its column. Hence the u suffixes and the casts to uint
        // below; a new column needs a value in every row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<forms::ControlClass>("cls");
        QTest::addColumn<QString>("container");
        // Twips, measured from the corner of the container and not of the form: Option1 at 240
        // inside Frame1 at 360 starts 600 twips from the form's left edge.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<uint>("back");
        QTest::addColumn<uint>("fore");
        // A double because of the 13.5 point captions; the images carry 0.0, which is not read.
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");

        using C = ControlClass;
        const QString form = QStringLiteral("Form1");
        const QString frame = QStringLiteral("Frame1");
        const QString empty;
        // Option1 and Option2 are stored with a caption of two blanks, Option3 and Option4 with an
        // empty one. The comparison is exact, so the two must not be exchanged.
        const QString two = QStringLiteral("  ");
        // Red is in the lowest byte and blue in the third, the reverse of the usual web notation:
        // 0x00FFC0C0 is red 192, green 192, blue 255, and 0x00000080 is red 128 alone.
        const uint white = 0x00FFFFFF, lightBlue = 0x00FFC0C0, darkRed = 0x00000080, darkBlue = 0x00C00000;
        const uint windowBack = forms::SystemColor(5), highlight = forms::SystemColor(13);

        // Returns a pointer because a lambda with a deduced return type would return the row by
        // value, and the values must be streamed into the row Qt Test keeps. The name appears
        // twice in each row, first as its tag and then as the value of the name column.
        auto row = [](const char* name) { return &QTest::newRow(name); };
        *row("Command4") << "Command4" << C::CommandButton << form << 4800 << 5880 << 2295 << 735
                         << QStringLiteral("конец") << 0x008080FFu << ButtonText << 18.0 << true << false;
        *row("Command3") << "Command3" << C::CommandButton << form << 5160 << 7560 << 1935 << 735
                         << QStringLiteral("оценка") << lightBlue << ButtonText << 12.0 << true << false;
        *row("Command2") << "Command2" << C::CommandButton << form << 5160 << 7440 << 1935 << 735
                         << QStringLiteral("вопрос") << lightBlue << ButtonText << 13.5 << true << false;
        *row("Command1") << "Command1" << C::CommandButton << form << 4680 << 7080 << 2535 << 735
                         << QStringLiteral("пуск") << white << ButtonText << 18.0 << true << false;
        *row("Frame1") << "Frame1" << C::Frame << form << 360 << 2040 << 6015 << 5205
                       << QStringLiteral("выберите ответ") << white << 0x00004080u << 13.5 << true << false;
        *row("Option4") << "Option4" << C::OptionButton << frame << 240 << 4320 << 5535 << 735 << empty
                        << uint(forms::SystemColor(9)) << darkRed << 13.5 << false << false;
        *row("Option3") << "Option3" << C::OptionButton << frame << 240 << 2880 << 8325 << 975 << empty << white
                        << darkRed << 13.5 << false << false;
        *row("Option2") << "Option2" << C::OptionButton << frame << 240 << 1560 << 8265 << 1155 << two << white
                        << darkRed << 13.5 << false << false;
        *row("Option1") << "Option1" << C::OptionButton << frame << 240 << 480 << 8265 << 1095 << two << white
                        << darkRed << 13.5 << false << false;
        *row("Image8") << "Image8" << C::Image << form << 11520 << 3720 << 495 << 1095 << empty << None << None
                       << 0.0 << false << false;
        *row("Image7") << "Image7" << C::Image << form << 1440 << 2640 << 2475 << 4755 << empty << None << None
                       << 0.0 << false << false;
        *row("Image6") << "Image6" << C::Image << form << 1440 << 2640 << 1680 << 4545 << empty << None << None
                       << 0.0 << false << false;
        *row("Image5") << "Image5" << C::Image << form << 7800 << 1440 << 3780 << 2460 << empty << None << None
                       << 0.0 << false << false;
        *row("Image2") << "Image2" << C::Image << form << 8760 << 1080 << 4215 << 2475 << empty << None << None
                       << 0.0 << false << false;
        *row("Image4") << "Image4" << C::Image << form << 4440 << 360 << 1875 << 975 << empty << None << None
                       << 0.0 << false << false;
        *row("Image3") << "Image3" << C::Image << form << 4920 << 360 << 1605 << 855 << empty << None << None
                       << 0.0 << false << false;
        *row("Image1") << "Image1" << C::Image << form << 8280 << 2880 << 3090 << 3960 << empty << None << None
                       << 0.0 << false << false;
        *row("Label5") << "Label5" << C::Label << form << 10560 << 7440 << 1935 << 735 << empty << 0x00FF0000u
                       << white << 12.0 << true << false;
        *row("Label4") << "Label4" << C::Label << form << 3600 << 2520 << 7065 << 4575
                       << InstructionsFirst() + Blanks(138) + InstructionsLast() << windowBack << highlight << 12.0
                       << true << false;
        *row("Label3") << "Label3" << C::Label << form << 750 << 2160 << 3495 << 375
                       << QStringLiteral("  рекомендации:") << white << 0x000000C0u << 13.5 << true << true;
        *row("Label2") << "Label2" << C::Label << form << 1800 << 480 << 6945 << 1365 << TopicText() << windowBack
                       << darkBlue << 13.5 << true << false;
        *row("Label1") << "Label1" << C::Label << form << 1920 << 600 << 8175 << 1455 << empty << white << darkBlue
                       << 13.5 << true << false;
    }

    // Runs once for each row above. The checks of class, parent and box apply to every row, those
    // of caption, colour and font only to controls with text. The two lines have no row here,
    // since they have end points instead of a box; lines() covers them.
    void control()
    {
        QFETCH(QString, name);
        QFETCH(forms::ControlClass, cls);
        QFETCH(QString, container);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, caption);
        QFETCH(uint, back);
        QFETCH(uint, fore);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);

        // dynamic_cast turns a null pointer, as well as a control of another kind, into null, so
        // the check below covers a wrong name and a wrong type together.
        auto* control = dynamic_cast<forms::BoxControl*>(form_->Find(name.toStdString()));
        QVERIFY(control);
        QWidget* widget = control->Widget();
        QVERIFY(widget);
        QCOMPARE(control->Class(), cls);

        // The form is not looked up among its own controls, so its name is mapped to the window
        // itself; any other container is found by name.
        QWidget* parent = container == QLatin1String("Form1") ? form_->Widget()
                                                              : form_->Find(container.toStdString())->Widget();
        QCOMPARE(widget->parentWidget(), parent);

        // The place in pixels at 96 dots per inch.
        QCOMPARE(form_->LogicalDpi(), 96.0);
        // 1440 twips to the inch make 15 twips to the pixel, so Label4 at 3600, 2520 and sized
        // 7065 by 4575 must be at 240, 168 and sized 471 by 305. At another resolution these
        // numbers would not hold, which is why the resolution is compared first.
        QCOMPARE(widget->geometry(), PixelBox(left, top, width, height));

        // An image has no caption, text colour or font, so its row ends here and its remaining
        // columns are ignored.
        if (cls == ControlClass::Image) {
            QVERIFY(widget->focusPolicy() == Qt::NoFocus);
            return;
        }
        auto* text = dynamic_cast<forms::TextControl*>(control);
        QVERIFY(text);

        // Caption, exactly, through the layer and as the widget shows it.
        QCOMPARE(Caption(*text), caption);
        QCOMPARE(ShownText(*text), caption);
        // Qt reads an ampersand in a button's text as the mark of a shortcut key and does not draw
        // it as typed. With none in the captions, stored and shown text can be held against the
        // same string.
        QVERIFY(!caption.contains(QLatin1Char('&')));

        // Colours as the widget paints them.
        QCOMPARE(widget->palette().color(widget->backgroundRole()), ColorOf(back));
        QCOMPARE(widget->palette().color(widget->foregroundRole()), ColorOf(fore));
        // A palette colour alone proves little: a plain widget paints its background role only
        // when it fills its background. Command buttons are exempt from this condition.
        QVERIFY(widget->autoFillBackground() || cls == ControlClass::CommandButton);

        // The font as drawn: the stored face or the one standing in for it.
        // Where the stored face is not installed only the record tells it.
        QCOMPARE(control->Stored().Font.Name, std::u16string(u"MS Sans Serif"));
        const QFont font = widget->font();
        QCOMPARE(font.families().value(0), ShownFace());
        // QFont gives the family that was asked for, QFontInfo the one Qt matched to it. Checking
        // both catches a silent fallback to some other face.
        QCOMPARE(QFontInfo(font).family(), ShownFace());
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(font.italic(), italic);
        QVERIFY(!font.underline());
        QVERIFY(!font.strikeOut());

        QVERIFY(widget->isEnabled());
        // These are the four command buttons and the four options, the same eight that tabOrder()
        // expects as stops. The frame and the labels must refuse the focus.
        const bool takesFocus = cls == ControlClass::CommandButton || cls == ControlClass::OptionButton;
        QCOMPARE(widget->focusPolicy() != Qt::NoFocus, takesFocus);
    }

    void longCaptions()
    {
        const QString topic = Caption(form_->Label2);
        QCOMPARE(topic.size(), 132);
        QVERIFY(topic.startsWith(QStringLiteral("Вы открыли тест по теме:") + Blanks(32) + QStringLiteral("Синус")));

        const QString instructions = Caption(form_->Label4);
        // The three parts add up: 189 + 138 + 86 = 413, so the blanks begin at index 189 and the
        // last part at index 327.
        QCOMPARE(instructions.size(), 413);
        QCOMPARE(InstructionsFirst().size(), 189);
        QCOMPARE(InstructionsLast().size(), 86);
        QCOMPARE(instructions.mid(0, 189), InstructionsFirst());
        QCOMPARE(instructions.mid(189, 138), Blanks(138));
        QCOMPARE(instructions.mid(327), InstructionsLast());

        QCOMPARE(Caption(form_->Label3), QStringLiteral("  рекомендации:"));
        QCOMPARE(Caption(form_->Label3).size(), 15);

        // Only Cyrillic letters, blanks and punctuation in every stored caption.
        for (const auto& control : form_->Controls()) {
            const QString caption = QString::fromStdU16String(control->Stored().Caption);
            // Catches a Latin letter that looks like a Cyrillic one, such as c for с, which nobody
            // would notice on screen. Characters that are not letters pass, and a control with an
            // empty caption passes without a check.
            for (QChar c : caption)
                QVERIFY2(!c.isLetter() || c.script() == QChar::Script_Cyrillic,
                         qPrintable(QString::fromStdString(control->Name())));
        }
    }

    void title()
    {
        const QString first = QStringLiteral(" Синус, косинус, тангенс, котангенс.");
        const QString last = QStringLiteral("Миртанова Велина Радимовна");
        QCOMPARE(first.size(), 36);
        const QString title = Q(form_->Caption());
        // 36 characters, the leading blank included, then 86 blanks and 26 more characters make
        // 148.
        QCOMPARE(title.size(), 148);
        QCOMPARE(title, first + Blanks(86) + last);
        QCOMPARE(form_->Widget()->windowTitle(), title);
    }

    // The icon file's one image, as Qt's own ICO reader draws it, with its
    // transparent pixels.
    void windowIcon()
    {
        const QIcon icon = form_->Widget()->windowIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        QImageReader reader(QStringLiteral(":/pictures/window_icon.ico"), "ico");
        // QImage compares pixels meaningfully only in a common format, so both sides are converted
        // to the same one. Premultiplied, a fully transparent pixel is all zero, and a colour
        // hidden under it cannot make the images differ. Converting a null image gives a null
        // image, so the check may follow the conversion.
        const QImage file = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!file.isNull(), qPrintable(reader.errorString()));
        const QImage shown = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, file);
        // One transparent and one opaque pixel are checked by position, because the comparison
        // above would also hold if both images had lost their transparency in the same way.
        QCOMPARE(qAlpha(shown.pixel(31, 31)), 0);
        QCOMPARE(qAlpha(shown.pixel(7, 21)), 255);
    }

    void windowMaximizedAndWhite()
    {
        QWidget* window = form_->Widget();
        QVERIFY(window->isVisible());
        const QRect available = window->screen()->availableGeometry();
        // A condition on the machine: the screen must offer exactly 1920 by 1080 pixels, with
        // nothing taken by a panel. The sample points below depend on a window much larger than
        // the design.
        QCOMPARE(available.size(), QSize(1920, 1080));
        QCOMPARE(window->frameGeometry(), available);
        QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(window->palette().color(QPalette::WindowText), ColorOf(forms::SystemColor(13)));

        // Beyond the design the client area is plain white.
        const QImage shot = window->grab().toImage();
        // The design covers 929 by 562 pixels. The first point lies to the right of it, the second
        // to the right and below, the third almost in the window's far corner.
        for (const QPoint point : {QPoint(1000, 100), QPoint(1500, 700), QPoint(window->width() - 2,
                                                                                window->height() - 2)})
            QCOMPARE(shot.pixelColor(point), QColor(Qt::white));
    }

    // Restored, the client area is 13935 by 8430 twips.
    void restoredClientArea()
    {
        // A window of its own, because showNormal() on form_ would take the maximized state away
        // from the other tests.
        Form1 restored;
        restored.RaiseLoad();
        QWidget* window = restored.Widget();
        restored.Show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->showNormal();
        // Retried, since the window system may apply the new size some time after the call. At 15
        // twips to the pixel, 13935 gives 929 and 8430 gives 562.
        QTRY_COMPARE(window->size(), QSize(929, 562));
    }

    void edgesInsideRestoredClientArea()
    {
        for (const auto& control : form_->Controls()) {
            const forms::ControlRecord& record = control->Stored();
            double right, bottom;
            if (control->Class() == ControlClass::Line) {
                // The larger coordinate is taken because a line may be stored with either end
                // first.
                right = std::max(record.X1, record.X2);
                bottom = std::max(record.Y1, record.Y2);
            } else {
                // A cast to a reference throws std::bad_cast on failure, so a control that is
                // neither a line nor a box ends the test instead of being skipped.
                const auto& box = dynamic_cast<const forms::BoxControl&>(*control);
                double left = box.Left(), top = box.Top();
                // Positions inside a container are moved into the form's coordinates. Option3 ends
                // at 360 + 240 + 8325 = 8925 twips, beyond the right edge of Frame1 itself, and
                // that full width is what counts here. One step is enough, as Frame1 lies directly
                // on the form.
                if (!record.Container.empty()) {
                    left += form_->Get<forms::Frame>(record.Container).Left();
                    top += form_->Get<forms::Frame>(record.Container).Top();
                }
                right = left + box.Width();
                bottom = top + box.Height();
            }
            QVERIFY2(right <= 13935 && bottom <= 8430, record.Name.c_str());
            // Repeated in pixels, so that rounding cannot push an edge out of the client area.
            QVERIFY2(Px(right) <= 929 && Px(bottom) <= 562, record.Name.c_str());
        }
    }

    void lines_data()
    {
        // lines() takes the row of pixels from the first point only and scans to the right, so
        // each line given here must be horizontal, with its left end first.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<uint>("color");
        QTest::newRow("Line2") << "Line2" << QPoint(780, 3900) << QPoint(11070, 3900) << 0x000000FFu;
        QTest::newRow("Line1") << "Line1" << QPoint(750, 3840) << QPoint(11070, 3840) << 0x000000C0u;
    }

    void lines()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(uint, color);

        forms::Control* line = form_->Find(name.toStdString());
        QVERIFY(line);
        QCOMPARE(line->Widget()->focusPolicy(), Qt::NoFocus);

        // Drawn solid and one pixel wide, over Label4's background and text.
        const QImage shot = form_->Widget()->grab().toImage();
        // For Line2 this is row 3900 / 15 = 260, scanned from x = 53 to 737; the end pixels at 52
        // and 738 are left out. Label4 covers x = 240 to 710 there, so an unbroken run of ink also
        // proves that the line lies in front of it.
        const int y = Px(first.y());
        const QColor ink = ColorOf(color);
        for (int x = Px(first.x()) + 1; x < Px(second.x()); ++x)
            QVERIFY2(shot.pixelColor(x, y) == ink, qPrintable(QStringLiteral("x %1").arg(x)));
        // Five pixels beyond either end the colour must be gone, which bounds the length of the
        // line.
        QVERIFY(shot.pixelColor(Px(first.x()) - 5, y) != ink);
        QVERIFY(shot.pixelColor(Px(second.x()) + 5, y) != ink);
        // Outside Label4's text the neighbouring rows are background.
        QVERIFY(shot.pixelColor(Px(first.x()) + 20, y - 2) != ink);
        // The lines are only four rows apart, at 256 and 260, so two rows off either one is still
        // clear of the other.
        QVERIFY(shot.pixelColor(Px(first.x()) + 20, y + 2) != ink);
    }

    void images_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        // The one image control expected to hold no picture; without this row the test would pass
        // even if HasPicture() were true for every image.
        QTest::newRow("Image8") << "Image8" << false;
        QTest::newRow("Image7") << "Image7" << true;
        QTest::newRow("Image6") << "Image6" << true;
        QTest::newRow("Image5") << "Image5" << true;
        QTest::newRow("Image2") << "Image2" << true;
        QTest::newRow("Image4") << "Image4" << true;
        QTest::newRow("Image3") << "Image3" << true;
        QTest::newRow("Image1") << "Image1" << true;
    }

    void images()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        auto* image = dynamic_cast<forms::Image*>(form_->Find(name.toStdString()));
        QVERIFY(image);
        QCOMPARE(image->HasPicture(), picture);
    }

    // Tab moves among the buttons and options in TabIndex order.
    void tabOrder()
    {
        const QStringList stops = {QStringLiteral("Option1"),  QStringLiteral("Option2"),
                                   QStringLiteral("Command1"), QStringLiteral("Command2"),
                                   QStringLiteral("Command3"), QStringLiteral("Command4"),
                                   QStringLiteral("Option3"),  QStringLiteral("Option4")};
        QStringList chain;
        // The focus chain is a ring, so the place where the walk starts decides the order
        // collected. Option1 is the first name in stops.
        QWidget* start = form_->Option1.Widget();
        QWidget* widget = start;
        do {
            // The chain also links widgets that take no focus, such as labels and the window
            // itself; these are passed over.
            if (stops.contains(widget->objectName()))
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != start && chain.size() < 20);
        // The limit of 20 in the loop above lies well over the eight names expected, so a stop met
        // twice appears in this comparison instead of being cut off.
        QCOMPARE(chain, stops);
    }

    // Windowed controls lie in front of windowless ones, and the earlier of
    // a kind in front of the later.
    void frontToBack_data()
    {
        QTest::addColumn<QPoint>("twips");
        QTest::addColumn<QString>("front");
        // Command1 begins at 7080 twips and Label4 ends at 7095, so they share a single row of
        // pixels, row 472. The point at 7085 is chosen to fall in it; moving either control by a
        // pixel makes the row meaningless.
        QTest::newRow("Command1 over Label4") << QPoint(5000, 7085) << "Command1";
        // Again a single shared row: Label4 begins at 2520 and Label3 ends at 2535. This point and
        // the next three also lie within the box of Frame1, so these expectations hold only while
        // the frame is not shown, as before the first click.
        QTest::newRow("Label4 over Label3") << QPoint(3700, 2525) << "Label4";
        QTest::newRow("Line1 over Label4") << QPoint(6000, 3840) << "Line1";
        QTest::newRow("Line2 over Label4") << QPoint(6000, 3900) << "Line2";
        QTest::newRow("Label4 itself") << QPoint(6000, 3000) << "Label4";
        QTest::newRow("Label2 with Label1 hidden") << QPoint(2000, 1000) << "Label2";
    }

    void frontToBack()
    {
        QFETCH(QPoint, twips);
        QFETCH(QString, front);
        QCOMPARE(FrontAt(*form_, twips), front);
    }

private:
    // Declared ahead of form_, so it is constructed before the window and destroyed after it.
    HookRecorder hooks_;
    std::unique_ptr<Form1> form_; // shown, after Load
};

// Creates the QApplication before the test object, as widgets require. The class with Q_OBJECT is
// defined in a .cpp file, so the moc output has to be included after it; without that the program
// does not link.
QTEST_MAIN(TestWindowLayout)
#include "test_window_layout.moc"
