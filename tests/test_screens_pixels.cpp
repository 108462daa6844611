// Every screen of one whole run, pixel for pixel against reference grabs
// committed in tests/screens/: a change of how the window is built or drawn
// must not change what the pupil sees.
//
// To draw the references again after a deliberate change of the look:
//     TRIGTEST_UPDATE_SCREENS=1 ctest --test-dir build -R test_screens_pixels
// writes tests/screens/*.png from the current code (check them, then commit).
// On a mismatch the grab as shown goes to <build>/tests/screens-actual/.
#include "window_fixture.h"

#include <QDir>
#include <QImage>

using namespace fixture;

namespace {

// Question 9 with its triangle in the middle, question 7 with its narrower
// frame; options chosen at odd positions so chosen circles are grabbed.
const OrderArray RunOrder{3, 9, 1, 6, 7, 2, 5, 8, 4, 10};

int ChoiceAt(int position)
{
    return position % 2 == 1 ? (position / 2) % 4 + 1 : 0;
}

bool Updating()
{
    return !qEnvironmentVariableIsEmpty("TRIGTEST_UPDATE_SCREENS");
}

// The whole window once every pending change has been drawn.
QImage GrabWindow(Form1& form)
{
    QCoreApplication::processEvents();
    return Grab(form.Widget());
}

// Empty when the two agree; else how many pixels differ and the first one.
QString Difference(const QImage& shown, const QImage& reference)
{
    if (shown.size() != reference.size())
        return QStringLiteral("size %1x%2, reference %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(reference.width())
            .arg(reference.height());
    qint64 count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if ((a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF))
                continue;
            if (count++ == 0)
                first = QPoint(x, y);
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ; the first at (%2, %3) is #%4, reference #%5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(shown.pixel(first) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(reference.pixel(first) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

class TestScreensPixels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ScriptedOrder scripted(RunOrder);
        auto form = OpenWindow();
        Take(*form, QStringLiteral("start"));
        QVERIFY(Press(*form, form->Command1));
        Take(*form, QStringLiteral("ready"));
        QVERIFY(Press(*form, form->Command2));
        for (int position = 1; position <= 10; ++position) {
            QCOMPARE(form->CurrentScreen(), Screen::QuestionScreen);
            if (const int choice = ChoiceAt(position))
                QVERIFY(ChooseByCircle(*form, OptionAt(*form, choice)));
            Take(*form, QStringLiteral("question%1").arg(position, 2, 10, QLatin1Char('0')));
            QVERIFY(Press(*form, form->Command2));
        }
        QCOMPARE(form->CurrentScreen(), Screen::FinishScreen);
        Take(*form, QStringLiteral("finish"));
        QVERIFY(Press(*form, form->Command3));
        QCOMPARE(form->CurrentScreen(), Screen::GradeScreen);
        Take(*form, QStringLiteral("grade"));
        QVERIFY2(hooks_.reports.empty(), qPrintable(hooks_.Reported()));
        QCOMPARE(grabs_.size(), 14);
        // The grabs really differ from one screen to the next.
        for (std::size_t i = 1; i < grabs_.size(); ++i)
            QVERIFY2(grabs_[i].second != grabs_[i - 1].second, qPrintable(grabs_[i].first));
    }

    void screen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("shown");
        for (const auto& [name, image] : grabs_)
            QTest::newRow(qPrintable(name)) << name << image;
    }

    void screen()
    {
        QFETCH(QString, name);
        QFETCH(QImage, shown);
        const QString path = QStringLiteral(TRIGTEST_SCREENS_DIR "/%1.png").arg(name);
        if (Updating()) {
            QVERIFY(QDir().mkpath(QStringLiteral(TRIGTEST_SCREENS_DIR)));
            QVERIFY2(shown.save(path, "PNG"), qPrintable(path));
            qInfo("wrote %s", qPrintable(path));
            return;
        }
        const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), qPrintable(path + QStringLiteral(" is missing; see this file's head")));
        const QString difference = Difference(shown, reference);
        if (!difference.isEmpty()) {
            const QString actual = QStringLiteral(TRIGTEST_ACTUAL_DIR "/%1.png").arg(name);
            QDir().mkpath(QStringLiteral(TRIGTEST_ACTUAL_DIR));
            shown.save(actual, "PNG");
            QFAIL(qPrintable(QStringLiteral("%1: %2 (as shown: %3)").arg(name, difference, actual)));
        }
    }

    // The comparison itself tells a changed pixel from none.
    void oneChangedPixelIsSeen()
    {
        QVERIFY(!grabs_.empty());
        QImage changed = grabs_.front().second.copy();
        QCOMPARE(Difference(changed, grabs_.front().second), QString());
        const QPoint at(changed.width() / 3, changed.height() / 4);
        changed.setPixel(at, changed.pixel(at) ^ 0x000001);
        const QString difference = Difference(changed, grabs_.front().second);
        QVERIFY2(difference.startsWith(QStringLiteral("1 pixels differ; the first at (%1, %2)").arg(at.x()).arg(at.y())),
                 qPrintable(difference));
    }

private:
    void Take(Form1& form, const QString& name) { grabs_.push_back({name, GrabWindow(form)}); }

    HookRecorder hooks_;
    std::vector<std::pair<QString, QImage>> grabs_;
};

QTEST_MAIN(TestScreensPixels)
#include "test_screens_pixels.moc"
