// At a device pixel ratio of 2 (QT_SCALE_FACTOR=2) the window and every
// control scale together: on every screen, each control has the same
// geometry in device-independent pixels as at 1, the same visibility, the
// same font size, and its caption is cut exactly where it is cut at 1.
//
// The scale factor is read once, when the application starts, so each scale
// runs in a child process of this test (the same executable), which takes
// the window through all its screens and writes down what it sees.
#include "window_fixture.h"

#include "forms/application.h"
#include "forms/form.h"
#include "test_window/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <map>
#include <memory>

using test_window::Form1;

namespace {

constexpr const char* DumpVariable = "TRIGTEST_DPI_DUMP";

// Whether a control's caption, laid out as the control lays it out, needs
// more room than the control has.
bool CaptionCut(QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    const QRect box = widget->rect();
    if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton style;
        style.initFrom(option);
        const int indicator = option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &style, option);
        const int spacing = option->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &style, option);
        const QRect area(0, 0, box.width() - indicator - spacing, box.height());
        const QRect need = metrics.boundingRect(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, option->text());
        return need.width() > area.width() || need.height() > area.height();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return metrics.horizontalAdvance(button->text()) > box.width() || metrics.height() > box.height();
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return metrics.averageCharWidth() + metrics.horizontalAdvance(frame->title()) > box.width();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QRect need = metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text());
        return need.width() > box.width() || need.height() > box.height();
    }
    return false;
}

// One line per control: screen, name, visible, geometry, font pixels, cut.
void Dump(QTextStream& out, const QString& screen, Form1& form)
{
    QCoreApplication::processEvents();
    QWidget* window = form.Widget();
    const QPixmap shot = window->grab();
    // The window with its frame, which the platform draws in device pixels,
    // so only the whole of it is the same at both scales.
    const QRect frame = window->frameGeometry();
    out << screen << "\tForm1\t1\t" << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' '
        << frame.height() << "\t" << window->windowHandle()->devicePixelRatio() << "\t" << shot.width() << ' '
        << shot.height() << ' ' << shot.devicePixelRatio() << ' ' << window->width() << ' ' << window->height()
        << '\n';
    for (const auto& control : form.Controls()) {
        QWidget* widget = control->Widget();
        const QRect g = widget->geometry();
        out << screen << '\t' << QString::fromStdString(control->Name()) << '\t' << widget->isVisible() << '\t'
            << g.x() << ' ' << g.y() << ' ' << g.width() << ' ' << g.height() << '\t'
            << QFontInfo(widget->font()).pixelSize() << '\t' << CaptionCut(widget) << '\n';
    }
}

void Press(forms::Control& button)
{
    static_cast<QAbstractButton*>(button.Widget())->click();
}

// The child: the window through all of its screens.
int DumpScreens(int argc, char** argv)
{
    QApplication application(argc, argv);
    forms::Hooks().Report = [](const forms::RuntimeError& error) {
        std::fprintf(stderr, "run-time error: %s\n", forms::ErrorMessage(error).c_str());
        std::_Exit(3);
    };
    forms::Hooks().Terminate = [](int) {};
    // Question n lands at position n.
    const fixture::ScriptedOrder inOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const std::unique_ptr<Form1> window = fixture::OpenWindow();
    Form1& form = *window;
    if (!QTest::qWaitForWindowExposed(form.Widget()))
        return 4;
    QTextStream out(stdout);
    Dump(out, "start", form);
    Press(form.Command1);
    Dump(out, "ready", form);
    for (int press = 1; press <= 10; ++press) {
        Press(form.Command2);
        Dump(out, "question" + QString::number(form.Order(press)), form);
    }
    Press(form.Command2);
    Dump(out, "finish", form);
    Press(form.Command3);
    Dump(out, "grade", form);
    out.flush();
    return 0;
}

struct Seen {
    QString visible, geometry, font, cut;
    QStringList extra;
};
using Dumped = std::map<QString, Seen>; // "screen control" -> what was seen

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Dumped at1_, at2_;

    Dumped Run(double scale, QSize screen)
    {
        const QString config = dir_.filePath(QStringLiteral("screen-%1.json").arg(scale));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(config));
        file.write(QStringLiteral(R"({ "screens": [ { "name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })")
                       .arg(screen.width())
                       .arg(screen.height())
                       .toUtf8());
        file.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(DumpVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
        env.remove(QStringLiteral("QT_FONT_DPI"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            qFatal("the child at scale %g failed (%d): %s", scale, child.exitCode(),
                   child.readAllStandardError().constData());
        Dumped seen;
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() < 6)
                continue;
            Seen& entry = seen[fields[0] + QLatin1Char(' ') + fields[1]];
            entry.visible = fields[2];
            entry.geometry = fields[3];
            entry.font = fields[4];
            entry.cut = fields[5];
            entry.extra = fields.mid(4);
        }
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        at1_ = Run(1, QSize(1920, 1080));
        at2_ = Run(2, QSize(3840, 2160));
        QVERIFY2(at1_.size() > 100, "the child at scale 1 wrote too little");
        QCOMPARE(at2_.size(), at1_.size());
    }

    // Both children see the same screen in device-independent pixels; only
    // the device pixels differ.
    void devicePixels()
    {
        for (const auto& [key, seen] : at1_) {
            if (!key.endsWith(QLatin1String(" Form1")))
                continue;
            const Seen& at2 = at2_.at(key);
            QCOMPARE(seen.extra.value(0), QStringLiteral("1"));
            QCOMPARE(at2.extra.value(0), QStringLiteral("2"));
            // grab: device width, height, ratio; then the client area's
            // logical width and height.
            const QStringList grab1 = seen.extra.value(1).split(QLatin1Char(' '));
            const QStringList grab2 = at2.extra.value(1).split(QLatin1Char(' '));
            QCOMPARE(grab1.value(0).toInt(), grab1.value(3).toInt());
            QCOMPARE(grab1.value(1).toInt(), grab1.value(4).toInt());
            QCOMPARE(grab2.value(0).toInt(), 2 * grab2.value(3).toInt());
            QCOMPARE(grab2.value(1).toInt(), 2 * grab2.value(4).toInt());
            QCOMPARE(grab2.value(2), QStringLiteral("2"));
        }
    }

    void sameAtBothScales_data()
    {
        QTest::addColumn<QString>("key");
        for (const auto& [key, seen] : at1_)
            QTest::newRow(qPrintable(key)) << key;
    }

    void sameAtBothScales()
    {
        QFETCH(QString, key);
        const Seen& at1 = at1_.at(key);
        QVERIFY2(at2_.count(key), "missing at scale 2");
        const Seen& at2 = at2_.at(key);
        QCOMPARE(at2.visible, at1.visible);
        QCOMPARE(at2.geometry, at1.geometry);
        if (!key.endsWith(QLatin1String(" Form1"))) {
            QCOMPARE(at2.font, at1.font);
            QCOMPARE(at2.cut, at1.cut);
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(DumpVariable))
        return DumpScreens(argc, argv);
    QApplication application(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_high_dpi.moc"
