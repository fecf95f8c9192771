# What the build scripts share; sourced, not run.

# The folder outside the repository where Qt for Windows and for the web are built once per
# machine.
cache_folder() {
  echo "${COMBAT_SHEET_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/combat-sheet}"
}

# Zips FOLDER (inside its parent) as ZIP with the same bytes from every build of one commit:
# entries in one order, each dated by the commit (in UTC, as a zip's times have no zone),
# without the owner and the build's times. Needs SOURCE_DATE_EPOCH.
pack_zip() { # FOLDER ZIP
  rm -f "$2"
  (cd "$(dirname "$1")" && export TZ=UTC &&
    find "$(basename "$1")" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} + &&
    find "$(basename "$1")" | LC_ALL=C sort | zip -qX "$2" -@)
}
