#!/usr/bin/env bash
# Builds the combat sheet's browser page, checks it in Chromium, Firefox and WebKitGTK and on
# emulated phones and tablets, and writes combat-sheet-web.zip: index.html with the program and
# the files it loads, for any static web server. Builds Qt for WebAssembly first when it is not
# cached yet (about half an hour on two cores, once per machine). With --benchmark it also
# builds the empty window the page's start-up is measured against, and runs that benchmark
# instead of the checks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/common.sh"
# Debian's nodejs comes without npm, a package of its own there; a Node.js from elsewhere
# brings its own.
npm_package=()
command -v npm >/dev/null || npm_package=(npm)
bash "$root/scripts/setup.sh" chromium firefox-esr webkit2gtk-driver zopfli brotli zip nodejs \
  "${npm_package[@]}"
cd "$root"

qt="$(bash scripts/web-qt.sh)"
web_root="${qt%/opt/*}"
SOURCE_DATE_EPOCH="$(cmake -P cmake/SourceDateEpoch.cmake)"
export SOURCE_DATE_EPOCH

# The build machine's own programs: the CP932 table's writer, run inside the root as well,
# so that the page decodes with the desktop's bytes; the replay of the fight the page plays;
# the layout of the window that the check clicks.
cmake --preset release >/dev/null
cmake --build --preset release --target cp932-table replay-log print-layout
mkdir -p build-web
(cd example && QT_QPA_PLATFORM=offscreen "$root/build-release/tools/print-layout" >"$root/build-web/layout.json")

# A program's page folder, as the build installs it. Every file that compresses then lies
# beside its brotli and gzip copies, for a server that sends those (one that cannot sends the
# file itself). The checked program's page, which no player downloads, takes quicker gzip and
# no brotli.
gzip_of="zopfli --i5 -c"
brotli=true
pack_page() { # PROGRAM FOLDER
  rm -rf "$2"
  bash scripts/in-web-root.sh "$web_root" \
    "cmake --install /src/combat-sheet/build-web --component $1 --prefix /src/combat-sheet/$2 >/dev/null"
  # The build's name, which names the cache of files the page keeps for visits offline: a new
  # build replaces them.
  local build
  build="$(cd "$2" && find . -type f ! -name index.html ! -name sw.js -print0 | LC_ALL=C sort -z |
    xargs -0 sha256sum | sha256sum | cut -c1-16)"
  sed -i "s/BUILD_ID_AT_PACKING/$build/; s/PROGRAM_AT_PACKING/$1/" "$2/index.html" "$2/sw.js"
  find "$2" -type f ! -path "$2/licenses/*" ! -name '*.png' -print0 |
    while IFS= read -r -d '' file; do
      $gzip_of "$file" >"$file.gz"
      if $brotli; then brotli -q 11 -c "$file" >"$file.br"; fi
    done
}
build_pages() { # TARGET...
  # The page's own tools in the root: fontTools and IPA P Gothic for its faces, rsvg-convert
  # for its icons.
  bash scripts/in-web-root.sh "$web_root" "
    tools='python3-fonttools fonts-ipafont-gothic librsvg2-bin'
    dpkg -s \$tools >/dev/null 2>&1 || { apt-get update -q && apt-get install -y -q --no-install-recommends \$tools; } >&2
    cd /src/combat-sheet
    export COMBAT_SHEET_WEB_QT=${qt#"$web_root"} SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH
    cmake --preset web >/dev/null
    cmake --build --preset web --target page-files $*"
  cmp build-release/ratingtable/Cp932Table.cpp build-web/ratingtable/Cp932Table.cpp
}
page="build-web/combat-sheet-web"
checked="build-web/combat-sheet-checked"

if [ "${1:-}" = --benchmark ]; then
  build_pages combat-sheet page-floor
  pack_page combat-sheet "$page"
  pack_page page-floor build-web/page-floor
  (cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
  node benchmarks/page-startup.mjs "$page" build-web/page-floor 3
  exit 0
fi

# The same sources and Qt make the same two page folders: the machine keeps the last ones it
# made from a git checkout, so that the checks of sources already built (the test command after
# a build) do not link them again, which link-time optimisation makes take minutes.
made=""
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  sources="$(git ls-files -z -- CMakeLists.txt CMakePresets.json cmake dice ratingtable rules \
    main web ':!web/tests' example desktop/net.combatsheet.CombatSheet.svg LICENSE \
    scripts/web.sh scripts/common.sh scripts/in-web-root.sh |
    xargs -0 sha256sum | cat - "$qt/.complete" | sha256sum | cut -c1-16)"
  made="$(cache_folder)/web-pages/$sources"
fi
if [ -n "$made" ] && [ -f "$made/.complete" ]; then
  rm -rf "$page" "$checked"
  cp -a "$made/combat-sheet-web" "$page"
  cp -a "$made/combat-sheet-checked" "$checked"
  echo "web: the page folders made before from the same sources and Qt ($made)"
else
  build_pages combat-sheet combat-sheet-checked
  pack_page combat-sheet "$page"
  gzip_of="gzip -9 -c" brotli=false pack_page combat-sheet-checked "$checked"
  if [ -n "$made" ]; then
    rm -rf "$(cache_folder)/web-pages"
    mkdir -p "$made"
    cp -a "$page" "$checked" "$made/"
    touch "$made/.complete"
  fi
fi

(cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
# WebKitWebDriver now and then answers a command with an empty "unknown error": WebKit's
# checks run once more when they fail.
check_page() { # ENGINE [SCREENSHOT]
  timeout 600 node web/tests/check-page.mjs "$1" "$page" build-web/layout.json \
    build-release/tools/replay-log ${2:+"$2"}
}
check_page chromium ${COMBAT_SHEET_WEB_SCREENSHOT:+"$COMBAT_SHEET_WEB_SCREENSHOT"}
check_page firefox
check_page webkit || { echo "web: WebKit's checks once more"; check_page webkit; }
# Phones and tablets, by touch in Chromium's device emulation.
timeout 600 node web/tests/check-devices.mjs "$page" build-web/layout.json \
  ${COMBAT_SHEET_WEB_SCREENSHOT:+"$(dirname "$COMBAT_SHEET_WEB_SCREENSHOT")"}
# The same checks on the program that stops where a dialog's wait would break its stack.
echo "web: the checks again, on the program with asyncify's asserts"
timeout 600 node web/tests/check-page.mjs chromium "$checked" \
  build-web/layout.json build-release/tools/replay-log

# The same bytes from every build of one commit, as the Windows zip.
zip="$root/build-web/combat-sheet-web.zip"
pack_zip "$root/$page" "$zip"
echo "web: $zip ($(stat -c %s "$zip") bytes)"
