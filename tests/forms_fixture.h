// Shared helpers of the forms-layer tests: controls and forms made from
// records, shown as the run time shows them, and grabs of what they show.
#pragma once

#include "forms/form.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QtEndian>

#include <memory>
#include <string>
#include <vector>

namespace forms_fixture {

using forms::ControlClass;
using forms::ControlRecord;

inline ControlRecord Make(std::string name, ControlClass cls, int left, int top, int width, int height)
{
    ControlRecord record;
    record.Name = std::move(name);
    record.Class = cls;
    record.Left = left;
    record.Top = top;
    record.Width = width;
    record.Height = height;
    return record;
}

inline forms::Layout MakeLayout(std::vector<ControlRecord> controls)
{
    forms::Layout layout;
    layout.Form.Name = "TestForm";
    layout.Form.Caption = u"test";
    layout.Form.BackColor = 0x00FFFFFF; // white
    layout.Form.ClientWidth = 9000;  // 600 pixels
    layout.Form.ClientHeight = 6000; // 400 pixels
    layout.Controls = std::move(controls);
    return layout;
}

inline std::unique_ptr<forms::Form> Build(std::vector<ControlRecord> controls)
{
    return std::make_unique<forms::Form>(MakeLayout(std::move(controls)));
}

inline bool ShowForm(forms::Form& form)
{
    form.Show();
    return QTest::qWaitForWindowExposed(form.Widget());
}

inline QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A 24-bit BMP file of the image, bottom-up with the 40-byte header, written
// here so that no image writer is involved.
inline QByteArray BmpOf(const QImage& image)
{
    const int stride = (image.width() * 3 + 3) / 4 * 4;
    QByteArray data(54 + stride * image.height(), '\0');
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, data.data() + at); };
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, data.data() + at); };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, quint32(data.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(image.width()));
    put32(22, quint32(image.height()));
    put16(26, 1);
    put16(28, 24);
    for (int y = 0; y < image.height(); ++y) {
        char* row = data.data() + 54 + (image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row[3 * x] = char(qBlue(pixel));
            row[3 * x + 1] = char(qGreen(pixel));
            row[3 * x + 2] = char(qRed(pixel));
        }
    }
    return data;
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace forms_fixture
