/*
 * Times the phases of one start in a single process and prints each in milliseconds, from
 * QApplication through building and showing a Form1 to the exposure of its window.
 */
#include "forms/application.h"
#include "test_window/form1.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <cstdio>
static double ms(std::chrono::steady_clock::time_point a){ return std::chrono::duration<double,std::milli>(std::chrono::steady_clock::now()-a).count(); }
int main(int argc, char** argv) {
  auto t0 = std::chrono::steady_clock::now();
  QApplication app(argc, argv);
  std::printf("QApplication %.1f\n", ms(t0));
  auto t1 = std::chrono::steady_clock::now();
  test_window::Form1 f;
  std::printf("Form1 %.1f\n", ms(t1));
  auto t2 = std::chrono::steady_clock::now();
  f.RaiseLoad(); f.Show();
  std::printf("Show %.1f\n", ms(t2));
  QTest::qWaitForWindowExposed(f.Widget());
  // Counted from before RaiseLoad, so it contains the Show figure; total starts before
  // QApplication.
  std::printf("exposed %.1f total %.1f\n", ms(t2), ms(t0));
  test_window::Form1 g;
  std::printf("second Form1 %.1f\n", ms(t2));
}
