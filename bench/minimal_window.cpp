// The smallest Qt Widgets program with a window like trigtest's: one label,
// one button, maximized. The start-up measurement compares against it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    QLabel label(QStringLiteral("label"), &window);
    label.setGeometry(20, 20, 200, 30);
    QPushButton button(QStringLiteral("button"), &window);
    button.setGeometry(20, 60, 120, 40);
    QObject::connect(&button, &QPushButton::clicked, &application, &QApplication::quit);
    window.showMaximized();
    return QApplication::exec();
}
