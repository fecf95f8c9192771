#!/usr/bin/env bash
# Builds Qt for WebAssembly (qtbase 6.11, static) once per machine, into a cache folder
# outside the repository, and prints Qt's folder on standard output, and nothing else there:
# every step of the set-up writes to standard error, as web.sh reads that output. Debian 12's
# emscripten is too old for any Qt that Debian builds, so the toolchain lives in a Debian forky
# root of its own inside the cache: its emscripten, its host Qt (for moc and rcc) and its
# qt6-base source. Takes about half an hour on two cores, the root included; later runs return
# at once. With --cached it builds nothing, and fails when the cache is not there.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cache="$(cache_folder)"
web="$cache/web-forky"
prefix=/opt/qt-6.11-wasm # inside the root
# Built for size: -Os with link-time optimisation, without the parts of Qt the sheet never
# uses (the modules, the dialogs and views it has no use for, style sheets, the image formats
# it never reads, MIME types) and with the smaller SHA-3. A cache built with other options is
# built again.
options=(-static -release -optimize-size -ltcg -nomake examples -nomake tests
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
  -no-feature-dbus -no-feature-testlib -no-feature-xml
  -no-feature-style-stylesheet -no-feature-colordialog -no-feature-fontdialog
  -no-feature-filedialog -no-feature-progressdialog -no-feature-inputdialog
  -no-feature-errormessage -no-feature-wizard -no-feature-mdiarea -no-feature-dockwidget
  -no-feature-mainwindow -no-feature-toolbar -no-feature-statusbar -no-feature-calendarwidget
  -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber -no-feature-toolbox
  -no-feature-tabwidget -no-feature-splitter -no-feature-splashscreen -no-feature-fontcombobox
  -no-feature-keysequenceedit -no-feature-textbrowser -no-feature-syntaxhighlighter
  -no-feature-tablewidget -no-feature-treewidget -no-feature-columnview -no-feature-undoview
  -no-feature-datawidgetmapper -no-feature-graphicsview -no-feature-graphicseffect
  -no-feature-filesystemmodel -no-feature-pdf -no-feature-movie -no-feature-textodfwriter
  -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
  -no-feature-imageformat_bmp -no-feature-imageformat_ppm -no-feature-imageformat_xbm
  -no-feature-image_heuristic_mask -no-feature-image_text -no-feature-sharedmemory
  -no-feature-systemsemaphore -no-feature-mimetype -no-feature-sha3-fast)
# Mends to Qt's own source, in web/qt-patches: a cache built without one is built again.
built_as="${options[*]} patches $(cat "$(dirname "$0")"/../web/qt-patches/*.patch | sha256sum | cut -c1-16)"
if [ -f "$web/root$prefix/.complete" ] && [ "$(cat "$web/root$prefix/.complete")" = "$built_as" ]; then
  echo "$web/root$prefix"
  exit 0
fi
[ "${1:-}" != --cached ] || exit 1

bash "$(dirname "$0")/setup.sh" mmdebstrap >&2
if [ ! -f "$web/root/.complete" ]; then
  rm -rf "$web"
  mkdir -p "$web"
  # The mirror's forky Release files may be past their Valid-Until date; the option stays in
  # the root for its own apt as well.
  mmdebstrap --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' \
    --include=emscripten,cmake,ninja-build,python3,build-essential,dpkg-dev,ca-certificates,qt6-base-dev,qt6-base-dev-tools,python3-fonttools,fonts-ipafont-gothic,librsvg2-bin \
    forky "$web/root" >&2
  touch "$web/root/.complete"
fi

# Qt's configure looks for an emsdk: a folder whose .emscripten names the emscripten that
# Debian installs.
bash "$(dirname "$0")/in-web-root.sh" "$web/root" '
  sed -n "s/^deb /deb-src /p" /etc/apt/sources.list > /etc/apt/sources.list.d/src.list
  apt-get update -q
  rm -rf /qt-src /qt-build '"$prefix"'
  mkdir -p /qt-src && cd /qt-src && apt-get source -q qt6-base
  src="$(find /qt-src -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)"
  for mend in /src/combat-sheet/web/qt-patches/*.patch; do patch -d "$src" -p1 <"$mend"; done
  mkdir -p /emsdk
  ln -sfn /usr/share/emscripten /emsdk/emscripten
  echo "EMSCRIPTEN_ROOT = '"'"'emscripten'"'"'" > /emsdk/.emscripten
  mkdir -p /qt-build && cd /qt-build
  "$src/configure" -platform wasm-emscripten -qt-host-path /usr -prefix '"$prefix"' \
    '"${options[*]}"' -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  nice cmake --build . --parallel 2
  cmake --install .
  cp -r "$src/LICENSES" '"$prefix"'/licenses
  rm -rf /qt-build /qt-src' >&2
echo "$built_as" >"$web/root$prefix/.complete"
echo "$web/root$prefix"
