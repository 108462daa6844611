"""Compiles trigtest.rc with windres and checks the compiled resources.

The program file must carry icon group 1 whose single entry is icon 30001,
that icon holding the image of window_icon.ico byte for byte, both in the
neutral language, and a version resource for 1.0.0.0 shown as "1.00" in the
string block 040904B0 with the translation 0x409, 1200.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys

RT_ICON = 3
RT_VERSION = 16
RT_GROUP_ICON = 14


def read_name(data, offset):
    """A resource type or name: 0xFFFF then a number, or a UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        (number,) = struct.unpack_from("<H", data, offset + 2)
        return number, offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def align4(value):
    return (value + 3) & ~3


def parse_res(data):
    """The entries of a .res file: (type, name, language, data)."""
    entries = []
    offset = 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, pos = read_name(data, offset + 8)
        name, pos = read_name(data, pos)
        pos = align4(pos)
        _data_version, _flags, language = struct.unpack_from("<IHH", data, pos)
        body_start = offset + header_size
        body = data[body_start:body_start + data_size]
        if len(body) != data_size:
            raise ValueError("resource at %d runs past the end" % offset)
        # The empty entry windres puts first marks the file as 32-bit.
        if not (data_size == 0 and kind == 0 and name == 0):
            entries.append((kind, name, language, body))
        offset = align4(body_start + data_size)
    return entries


def parse_version_block(data, offset):
    """One node of a version resource: (key, value bytes, value type, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    pos = align4(key_end + 2)
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[pos:pos + value_bytes]
    pos = align4(pos + value_bytes)
    children = []
    while pos < end:
        child = parse_version_block(data, pos)
        children.append(child)
        pos = align4(child[4])
    return key, value, value_type, children, end


def text_value(value):
    return value.decode("utf-16-le").rstrip("\0")


def check(entries, ico, failures):
    def fail(message):
        failures.append(message)

    groups = [e for e in entries if e[0] == RT_GROUP_ICON]
    icons = [e for e in entries if e[0] == RT_ICON]
    versions = [e for e in entries if e[0] == RT_VERSION]
    if [(g[1], g[2]) for g in groups] != [(1, 0)]:
        fail("expected one icon group named 1 in the neutral language, got %r"
             % [(g[1], g[2]) for g in groups])
    if [(i[1], i[2]) for i in icons] != [(30001, 0)]:
        fail("expected one icon named 30001 in the neutral language, got %r"
             % [(i[1], i[2]) for i in icons])

    # The image inside the .ico file, as its directory entry locates it.
    reserved, kind, count = struct.unpack_from("<HHH", ico, 0)
    if (reserved, kind, count) != (0, 1, 1):
        fail("window_icon.ico is not a one-image icon file")
        return
    width, height, colours, _, planes, bits, size, image_offset = struct.unpack_from(
        "<BBBBHHII", ico, 6)
    ico_image = ico[image_offset:image_offset + size]
    if len(ico_image) != 744:
        fail("window_icon.ico holds an image of %d bytes, not 744" % len(ico_image))

    if groups:
        group = groups[0][3]
        g_reserved, g_kind, g_count = struct.unpack_from("<HHH", group, 0)
        if (g_reserved, g_kind, g_count) != (0, 1, 1) or len(group) != 6 + 14:
            fail("icon group does not hold exactly one icon entry")
        else:
            entry = struct.unpack_from("<BBBBHHIH", group, 6)
            expected = (32, 32, 16, 0, 1, 4, 744, 30001)
            if entry != expected:
                fail("icon group entry %r, expected %r" % (entry, expected))
            if (width, height, colours, planes, bits) != (32, 32, 16, 1, 4):
                fail("window_icon.ico directory entry is not 32x32 in 16 colours")
    if icons and icons[0][3] != ico_image:
        fail("icon 30001 differs from the image in window_icon.ico")

    if len(versions) != 1 or versions[0][1] != 1:
        fail("expected one version resource named 1, got %r" % [(v[1], v[2]) for v in versions])
        return
    root = parse_version_block(versions[0][3], 0)
    if root[0] != "VS_VERSION_INFO":
        fail("version resource key is %r" % root[0])
    fixed = struct.unpack_from("<13I", root[1], 0)
    if fixed[0] != 0xFEEF04BD:
        fail("VS_FIXEDFILEINFO signature missing")
    if fixed[2:6] != (0x00010000, 0, 0x00010000, 0):
        fail("file/product version is not 1.0.0.0: %r" % (fixed[2:6],))
    blocks = {child[0]: child for child in root[3]}
    strings = blocks.get("StringFileInfo")
    tables = {t[0]: t for t in strings[3]} if strings else {}
    if list(tables) != ["040904B0"]:
        fail("string tables %r, expected only 040904B0" % list(tables))
    else:
        values = {v[0]: text_value(v[1]) for v in tables["040904B0"][3]}
        for key in ("FileVersion", "ProductVersion"):
            if values.get(key) != "1.00":
                fail("%s is %r, not '1.00'" % (key, values.get(key)))
    var = blocks.get("VarFileInfo")
    translations = [v for v in var[3] if v[0] == "Translation"] if var else []
    if len(translations) != 1 or struct.unpack("<HH", translations[0][1]) != (0x409, 1200):
        fail("VarFileInfo Translation is not 0x409, 1200")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windres", required=True)
    parser.add_argument("--rc", required=True)
    parser.add_argument("--ico", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    if not os.path.isfile(args.windres):
        print("windres not found (%s): install binutils-mingw-w64-x86-64" % args.windres)
        return 1
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    res = os.path.join(args.work, "trigtest.res")
    obj = os.path.join(args.work, "trigtest_res.o")
    # No MinGW compiler is needed: the file uses no macros, so the host's
    # preprocessor serves.
    common = [args.windres, "--preprocessor=cpp", "--preprocessor-arg=-DRC_INVOKED",
              args.rc]
    for output, form in ((res, "res"), (obj, "coff")):
        run = subprocess.run(common + ["-O", form, "-o", output],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            print("windres -O %s failed:\n%s" % (form, run.stdout))
            return 1

    with open(res, "rb") as f:
        entries = parse_res(f.read())
    with open(args.ico, "rb") as f:
        ico = f.read()
    failures = []
    check(entries, ico, failures)
    for message in failures:
        print("FAIL:", message)
    if failures:
        return 1
    print("windows resources ok: %d entries" % len(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
