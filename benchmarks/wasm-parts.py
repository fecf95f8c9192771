#!/usr/bin/env python3
"""Where a page program's bytes go: its code by part of Qt and the sheet, and what its data
holds (its fonts and PNG images, and all of it), each raw and as brotli, as a server sends
it.

The code's parts are told by function names, so the program must be linked with them:
  cmake --preset web -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs  (in the web root)
Usage: wasm-parts.py PROGRAM.wasm
"""
import collections
import re
import struct
import subprocess
import sys

# First match wins; a function that matches none is counted as "the rest".
PARTS = [
    ('the sheet', r'^(TForm1|PowerSelector|PowerList|SpinField|LogPane|RadioGroup|RatingTable|'
                  r'runCombatSheet|main$)|Dice|Cp932|Rules'),
    ('accessibility', r'Accessib'),
    ('wasm platform and JS bindings', r'QWasm|emscripten|qstdweb|embind|emval'),
    ('text layout, documents, HTML', r'QText|QWidgetTextControl|QCss|QPlainText'),
    ('item views and models', r'QAbstractItem|QListView|QItemSelection|QHeaderView|'
                              r'QStyledItemDelegate|QItemDelegate|QCompleter|QModelIndex'),
    ('painting and images', r'QPaint|QRaster|QImage|QPixmap|QPath|QStroker|qt_|blend|fetch'),
    ('styles', r'Style'),
    ('harfbuzz', r'hb_|OT::|AAT::|CFF::'),
    ('FreeType', r'^(FT_|TT_|tt_|ft_|af_|cff_|ps_|t1_|sfnt|gray_)'),
    ('PNG, zlib, colour spaces', r'png_|QPng|QIcc|QColorSpace|inflate|deflate|crc32'),
    ('RHI and OpenGL', r'QRhi|QOpenGL|Gles|QShader'),
    ('meta-types and variants', r'QMetaType|QVariant|tryConvert|QMeta|QJson|QCbor'),
    ('debug output', r'QDebug|operator<<'),
    ('regular expressions', r'pcre2|QRegularExpression'),
    ('hashes', r'Keccak|QCryptographicHash|sha|Sha|md5|blake'),
    ('settings', r'QSettings|QConfFile'),
    ('MIME types, XML', r'QMime|QXmlStream'),
    ('widgets and their kernel', r'^Q\w*(Widget|Application|Layout|Button|Box|Label|Edit|Bar)'),
    ('strings, locale, dates', r'QString|QByteArray|QChar|QUtf|QLocale|QDate|QTime|QCalendar'),
]


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7f) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def sections(wasm):
    at = 8
    while at < len(wasm):
        kind = wasm[at]
        size, at = leb(wasm, at + 1)
        yield kind, wasm[at:at + size]
        at += size


def brotli(data):
    return len(subprocess.run(['brotli', '-q', '11', '-c'], input=data,
                              capture_output=True, check=True).stdout)


def function_names(custom):
    if not custom:
        return {}
    name_length, at = leb(custom, 0)
    if custom[at:at + name_length] != b'name':
        return {}
    at += name_length
    names = {}
    while at < len(custom):
        kind = custom[at]
        size, at = leb(custom, at + 1)
        if kind == 1:
            count, entry = leb(custom, at)
            for _ in range(count):
                index, entry = leb(custom, entry)
                length, entry = leb(custom, entry)
                names[index] = custom[entry:entry + length].decode('utf-8', 'replace')
                entry += length
        at += size
    return names


def imported_functions(imports):
    count, at = leb(imports, 0)
    functions = 0
    for _ in range(count):
        for _ in range(2):
            length, at = leb(imports, at)
            at += length
        kind = imports[at]
        at += 1
        if kind == 0:
            _, at = leb(imports, at)
            functions += 1
        elif kind == 1:
            at += 1
            flags, at = leb(imports, at)
            _, at = leb(imports, at)
            if flags & 1:
                _, at = leb(imports, at)
        elif kind == 2:
            flags, at = leb(imports, at)
            _, at = leb(imports, at)
            if flags & 1:
                _, at = leb(imports, at)
        else:
            at += 2
    return functions


def png_files(data):
    """The PNG files in the data, whole: signature, chunks, IEND."""
    for found in re.finditer(rb'\x89PNG\r\n\x1a\n', data):
        at = found.start() + 8
        while at + 8 <= len(data):
            length, kind = struct.unpack('>I4s', data[at:at + 8])
            if length > len(data) or not kind.isalpha():
                break
            at += 12 + length
            if kind == b'IEND':
                yield data[found.start():at]
                break


def font_files(data):
    """TrueType files in the data, whole: the table directory gives each one's end."""
    for found in re.finditer(rb'\x00\x01\x00\x00\x00[\x05-\x30]', data):
        start = found.start()
        tables = struct.unpack('>H', data[start + 4:start + 6])[0]
        if start + 12 + 16 * tables > len(data):
            continue
        entries = [struct.unpack('>4sIII', data[start + 12 + 16 * i:start + 28 + 16 * i])
                   for i in range(tables)]
        if not all(tag.isalnum() or tag.strip() for tag, *_ in entries) or \
           not any(tag == b'glyf' or tag == b'CFF ' for tag, *_ in entries):
            continue
        end = start + max(offset + length for _, _, offset, length in entries)
        if end <= len(data):
            yield data[start:end]


def main():
    wasm = open(sys.argv[1], 'rb').read()
    parts = dict(sections(wasm))
    names = function_names(parts.get(0, b''))
    demangled = subprocess.run(['c++filt'], input='\n'.join(names.values()), capture_output=True,
                               text=True, check=True).stdout.split('\n')
    names = dict(zip(names, demangled))
    first = imported_functions(parts.get(2, b'\0'))
    code = parts[10]
    count, at = leb(code, 0)
    bodies = collections.defaultdict(bytearray)
    for index in range(count):
        size, body = leb(code, at)
        name = names.get(first + index, '')
        part = next((label for label, pattern in PARTS if re.search(pattern, name)), 'the rest')
        bodies[part] += code[at:body + size]
        at = body + size
    data = parts.get(11, b'')
    fonts = b''.join(font_files(data))
    pngs = b''.join(png_files(data))
    named = ' (with its function names)' if names else ' (no function names: all code is the rest)'
    print(f'program: {len(wasm):,} bytes raw, {brotli(wasm):,} as brotli{named}')
    print(f'{"part":34}{"raw":>12}{"brotli":>12}')
    rows = sorted(bodies.items(), key=lambda item: -len(item[1]))
    rows += [('data: fonts', fonts), ('data: PNG images', pngs), ('data: all', data)]
    for label, content in rows:
        print(f'{label:34}{len(content):>12,}{brotli(bytes(content)):>12,}')


main()
