// The ten question procedures on the real window: what each puts in, and
// what each leaves alone.
#include "window_fixture.h"

#include "forms/widgets.h"

using namespace fixture;

namespace {

// Runs the question procedure directly instead of through the Question button, so no press is
// counted, no answer is checked and the choice is not cleared by the way. Whatever changes after
// this call is the procedure's own doing.
void Ask(Form1& form, int number)
{
    form.AskQuestion(static_cast<forms::Integer>(number));
}

// Each number from 1 to 10 once, and none at its own position (3 stands at 1, 8 at 2), so a
// position mistaken for a question number cannot pass unnoticed.
const OrderArray SomeOrder{3, 8, 1, 6, 10, 2, 5, 9, 4, 7};

// The window's variables, to see that a procedure leaves them alone.
QString Variables(Form1& form)
{
    // Everything goes into one string, so a single comparison covers all fourteen values and a
    // failure prints them side by side. Order counts from 1, hence the loop from 1 to 10.
    QString text = QStringLiteral("%1 %2 %3 %4 |")
                       .arg(form.Passes)
                       .arg(form.Position)
                       .arg(form.CorrectCount)
                       .arg(form.Asked);
    for (int i = 1; i <= 10; ++i)
        text += QStringLiteral(" %1").arg(form.Order(i));
    return text;
}

// The image controls whose pictures have been decoded, by name.
QStringList DecodedPictures(Form1& form)
{
    QStringList names;
    // The names come out in the order of this list, which the comparisons of whole string lists
    // depend on.
    for (forms::Image* image : {&form.Image1, &form.Image2, &form.Image3, &form.Image4, &form.Image5, &form.Image6,
                                &form.Image7, &form.Image8}) {
        // An unchecked downcast: it holds only while the widget behind every Image is an
        // ImageWidget.
        const auto* widget = static_cast<forms::detail::ImageWidget*>(image->Widget());
        if (widget->picture().isDecoded())
            names << QString::fromStdString(image->Name());
    }
    return names;
}

} // namespace

// Qt Test runs each slot once for every row of its _data partner, and each test builds its own
// window with ReadyWindow, so rows do not depend on one another. Most tests call the procedures
// through Ask; only the decoding test goes through the buttons.
class TestWindowQuestions : public QObject {
    Q_OBJECT

private slots:
    // A picture is decoded when it is first drawn, and only the triangle of
    // question 9 ever is.
    void onlyTheTriangleIsEverDecoded()
    {
        // Question 9 stands at position 3, so the run has two questions before the triangle and
        // seven after it.
        const OrderArray order{4, 2, 9, 1, 3, 5, 6, 7, 8, 10};
        auto form = ReadyWindow(order);
        // Grabbing renders the window, which is what makes a visible picture decode. Without a
        // grab after each step the list could stay empty for want of drawing, and the test would
        // prove nothing.
        form->Widget()->grab();
        QCOMPARE(DecodedPictures(*form), QStringList());
        for (int position = 1; position <= 10; ++position) {
            QVERIFY(Press(*form, form->Command2));
            form->Widget()->grab();
            // Decoding is not undone when the triangle is hidden again: from position 3 on Image2
            // stays in the list, though only position 3 shows it.
            const QStringList expected = position < 3 ? QStringList() : QStringList{QStringLiteral("Image2")};
            QCOMPARE(DecodedPictures(*form), expected);
        }
        // The eleventh press goes past the last slot of Order; after it and the press of Command3
        // no further picture may have been decoded.
        QVERIFY(Press(*form, form->Command2));
        QVERIFY(Press(*form, form->Command3));
        form->Widget()->grab();
        QCOMPARE(DecodedPictures(*form), QStringList{QStringLiteral("Image2")});
    }

    void cleanup()
    {
        // Runs after every data row, so an error reported anywhere in a row fails that row even
        // when its own comparisons pass.
        QVERIFY2(hooks_.reports.empty(), qPrintable(hooks_.Reported()));
        hooks_.Clear();
    }

    void question_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("answers");
        // Both widths are in twips, the unit the controls' properties use; PixelBox turns them
        // into pixels for the comparison with the widgets.
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("optionWidth");

        // The answers as the options show them, blanks at the ends included.
        const QString sine = QStringLiteral("синус острого угла прямоугольного треугольника ");
        const QString cosine = QStringLiteral("косинус острого угла прямоугольного треугольника ");
        const QString tangent = QStringLiteral("тангенс острого угла прямоугольного треугольника ");
        const QString cotangent = QStringLiteral("котангенс острого угла прямоугольного треугольника ");
        const QString oppHyp = QStringLiteral("противолежащего катета к гипотенузе");
        const QString adjHyp = QStringLiteral("прилежащего к этому углу катета к гипотенузе");
        const QString oppAdj = QStringLiteral("противолежащего этому углу катета к прилежащему катету");
        const QString adjOpp = QStringLiteral("прилежащего катета к противолежащему");

        // The list is in option order: entry 0 belongs to Option1, entry 3 to Option4. Questions
        // 1, 3, 5 and 7 share the same four names and 2, 4, 6 and 8 the same four ratios,
        // differing in their order, so a swapped pair of options fails.
        QTest::newRow("1") << 1 << QStringList{sine, cosine, tangent, cotangent} << 8655 << 8265;
        QTest::newRow("2") << 2 << QStringList{oppHyp, adjHyp, oppAdj, adjOpp} << 8655 << 8265;
        QTest::newRow("3") << 3 << QStringList{tangent, cosine, cotangent, sine} << 8655 << 8265;
        QTest::newRow("4") << 4 << QStringList{oppAdj, adjOpp, adjHyp, oppHyp} << 8655 << 8265;
        QTest::newRow("5") << 5 << QStringList{cotangent, tangent, cosine, sine} << 8655 << 8265;
        QTest::newRow("6") << 6 << QStringList{adjHyp, oppHyp, oppAdj, adjOpp} << 8655 << 8265;
        QTest::newRow("7") << 7 << QStringList{cosine, cotangent, sine, tangent} << 7500 << 6000;
        QTest::newRow("8") << 8 << QStringList{adjOpp, oppAdj, oppHyp, adjHyp} << 8655 << 8265;
        QTest::newRow("9") << 9
                           << QStringList{QStringLiteral(" АВ - гипотенуза; АС - катет; ВС - гипотенуза"),
                                          QStringLiteral(" АВ - катет; АС - катет; ВС - гипотенуза "),
                                          QStringLiteral(" а - катет; b - катет; с - гипотенуза"),
                                          QStringLiteral(" а - гипотенуза; b - катет; с - катет")}
                           << 8655 << 8265;
        QTest::newRow("10") << 10
                            << QStringList{QStringLiteral("80 градусов"), QStringLiteral("90 градусов"),
                                           QStringLiteral("180 градусов"), QStringLiteral("360 градусов")}
                            << 8655 << 8265;
    }

    // Put in on the ready screen, straight after Start.
    void question()
    {
        QFETCH(int, number);
        QFETCH(QStringList, answers);
        QFETCH(int, frameWidth);
        QFETCH(int, optionWidth);

        auto form = ReadyWindow(SomeOrder);
        const QString before = Variables(*form);
        Ask(*form, number);

        // The caption held by the control and the text on show are compared separately, here and
        // for the options, so one cannot be right while the other lags behind.
        QCOMPARE(Caption(form->Label1), QuestionTextOf(number));
        QCOMPARE(ShownText(form->Label1), QuestionTextOf(number));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(Caption(OptionAt(*form, i)), answers[i - 1]);
            QCOMPARE(ShownText(OptionAt(*form, i)), answers[i - 1]);
        }

        QCOMPARE(form->Frame1.Width(), forms::Single(frameWidth));
        // The property keeps the exact twips while the widget has whole pixels, so both are
        // checked. Left 360, top 2040 and height 5205 are the same for every question; only the
        // width varies.
        QCOMPARE(form->Frame1.Widget()->geometry(), PixelBox(360, 2040, frameWidth, 5205));
        // Tops are measured from the frame, not the window. The last option ends at 4320 + 735 =
        // 5055, inside the frame's height of 5205.
        const std::array<int, 4> tops{480, 1560, 2880, 4320};
        const std::array<int, 4> heights{1095, 1155, 975, 735};
        for (int i = 1; i <= 4; ++i) {
            forms::OptionButton& option = OptionAt(*form, i);
            QCOMPARE(option.Width(), forms::Single(optionWidth));
            QCOMPARE(option.Widget()->geometry(),
                     PixelBox(240, tops[static_cast<std::size_t>(i - 1)], optionWidth,
                              heights[static_cast<std::size_t>(i - 1)]));
            QCOMPARE(option.Height(), forms::Single(heights[static_cast<std::size_t>(i - 1)]));
        }

        // Only question 9 shows the triangle; every other picture is hidden.
        QCOMPARE(form->Image2.Visible(), number == 9 ? forms::True : forms::False);
        // A widget counts as visible only if its parents are shown too, so this checks more than
        // the property above.
        QCOMPARE(form->Image2.Widget()->isVisible(), number == 9);
        for (forms::Image* image : {&form->Image1, &form->Image3, &form->Image4, &form->Image5, &form->Image6,
                                    &form->Image7, &form->Image8}) {
            QCOMPARE(image->Visible(), forms::False);
            QVERIFY(!image->Widget()->isVisible());
        }

        // It leaves alone what is not its own: the variables, the choice,
        // the visibility of Label1, the frame and the options, heights, fonts.
        QCOMPARE(Variables(*form), before);
        QCOMPARE(Choices(*form), ChoicesWith(0));
        QVERIFY(form->Label1.Widget()->isVisible());
        QVERIFY(form->Frame1.Widget()->isVisible());
        for (int i = 1; i <= 4; ++i)
            QVERIFY(OptionAt(*form, i).Widget()->isVisible());
        // Exact float comparison works here because 13.5 and 5205 have exact binary
        // representations.
        QCOMPARE(form->Label1.FontSize(), 13.5f);
        QCOMPARE(form->Frame1.Height(), 5205.0f);

        // Running it again gives the same window.
        const QImage once = form->Widget()->grab().toImage();
        // No reset comes between the two calls, so a procedure that toggled or added to something
        // instead of setting it would change the pixels.
        Ask(*form, number);
        QCOMPARE(form->Widget()->grab().toImage(), once);
    }

    // Question 7 narrows the frame and the options; any question after it
    // widens them again.
    void questionSevenThenAnother_data()
    {
        QTest::addColumn<int>("next");
        for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }

    void questionSevenThenAnother()
    {
        QFETCH(int, next);
        auto form = ReadyWindow(SomeOrder);
        Ask(*form, 7);
        QCOMPARE(form->Frame1.Width(), 7500.0f);
        // The pixel width is the distance between the two converted edges, 360 and 360 + 7500 =
        // 7860. Converting 7500 by itself could differ by a pixel through rounding.
        QCOMPARE(form->Frame1.Widget()->width(), Px(360 + 7500) - Px(360));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(OptionAt(*form, i).Width(), 6000.0f);

        Ask(*form, next);
        // Nothing restores the widths between the two calls, so every other procedure has to set
        // 8655 and 8265 itself.
        QCOMPARE(form->Frame1.Width(), 8655.0f);
        QCOMPARE(form->Frame1.Widget()->width(), Px(360 + 8655) - Px(360));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(OptionAt(*form, i).Width(), 8265.0f);
            QCOMPARE(OptionAt(*form, i).Widget()->width(), Px(240 + 8265) - Px(240));
        }
        QCOMPARE(Caption(form->Label1), QuestionTextOf(next));
    }

    // The triangle goes with the question after 9.
    void triangleHiddenByTheNextQuestion()
    {
        auto form = ReadyWindow(SomeOrder);
        Ask(*form, 9);
        // Checked first, so that the hidden state below is a real change and not one that held
        // from the start.
        QVERIFY(form->Image2.Widget()->isVisible());
        Ask(*form, 4);
        QCOMPARE(form->Image2.Visible(), forms::False);
        QVERIFY(!form->Image2.Widget()->isVisible());
    }

    // With question 9 the triangle lies over the end of the question, and
    // the widened frame over a strip of the triangle.
    void triangleOverlaps_data()
    {
        // The points are in twips of the window. With question 9 the frame reaches from 360 to 360
        // + 8655 = 9015 and starts at 2040 from the top: x 8900 at height 3000 falls inside it, x
        // 9100 just outside, and height 1500 lies above it.
        QTest::addColumn<QPoint>("twips");
        QTest::addColumn<QString>("front");
        QTest::newRow("Image2 over Label1") << QPoint(9500, 1500) << "Image2";
        QTest::newRow("Label1 left of Image2") << QPoint(8000, 1500) << "Label1";
        QTest::newRow("Frame1 over Image2") << QPoint(8900, 3000) << "Frame1";
        QTest::newRow("Image2 right of Frame1") << QPoint(9100, 3000) << "Image2";
    }

    void triangleOverlaps()
    {
        QFETCH(QPoint, twips);
        QFETCH(QString, front);
        auto form = ReadyWindow(SomeOrder);
        Ask(*form, 9);
        QCOMPARE(FrontAt(*form, twips), front);
    }

    // A chosen option stays chosen through a question procedure.
    void choiceLeftAlone_data()
    {
        // The rows cover the procedures that alter the most: into 7 (narrowing), out of 7
        // (widening), out of 9 (hiding the triangle) and into 9 (showing it).
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("Option1, 5 then 7") << 1 << 5 << 7;
        QTest::newRow("Option2, 7 then 2") << 2 << 7 << 2;
        QTest::newRow("Option3, 9 then 10") << 3 << 9 << 10;
        QTest::newRow("Option4, 1 then 9") << 4 << 1 << 9;
    }

    void choiceLeftAlone()
    {
        QFETCH(int, option);
        QFETCH(int, first);
        QFETCH(int, second);
        auto form = ReadyWindow(SomeOrder);
        Ask(*form, first);
        QVERIFY(ChooseByCaption(*form, OptionAt(*form, option)));
        // Makes sure the click took effect, otherwise the comparison after the second question
        // could not tell a kept choice from one never made.
        QCOMPARE(Choices(*form), ChoicesWith(option));
        Ask(*form, second);
        QCOMPARE(Choices(*form), ChoicesWith(option));
        QCOMPARE(Caption(form->Label1), QuestionTextOf(second));
    }

    // The options form one group: a click chooses one and clears the rest,
    // on the circle as on the caption.
    void optionsFormOneGroup()
    {
        auto form = ReadyWindow(SomeOrder);
        Ask(*form, 2);
        // The repeated 2 at the end clicks an option already chosen, which must stay chosen rather
        // than switch off.
        for (int i : {3, 1, 4, 2, 2}) {
            QVERIFY(ChooseByCircle(*form, OptionAt(*form, i)));
            QCOMPARE(Choices(*form), ChoicesWith(i));
        }
        // Option2 is still chosen from the loop above, so the first caption click, on Option4,
        // already has a choice to clear.
        for (int i : {4, 3, 1}) {
            QVERIFY(ChooseByCaption(*form, OptionAt(*form, i)));
            QCOMPARE(Choices(*form), ChoicesWith(i));
        }
    }

private:
    // One recorder serves all the tests of this object, which is why cleanup has to empty it after
    // each row.
    HookRecorder hooks_;
};

// Supplies main with the application object that widgets need before any window is built.
QTEST_MAIN(TestWindowQuestions)
#include "test_window_questions.moc"
