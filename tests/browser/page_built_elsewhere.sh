#!/usr/bin/env bash
# Builds the page once more from a copy of the sources in another folder, into a build folder
# of another name, and checks that it is the same file byte for byte as the page built here,
# and that neither holds the path of a folder it was built in.
#
#   tests/browser/page_built_elsewhere.sh SOURCE_DIR PAGE BUILD_TYPE
set -euo pipefail
source_dir=$1
page=$2
build_type=$3

elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/protein-report-elsewhere.XXXXXX")
trap 'rm -rf "$elsewhere"' EXIT
copy=$elsewhere/sources
mkdir "$copy"
# The sources without their build folders; the JavaScript packages as they are installed.
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude=./node_modules -cf - . |
  tar -C "$copy" -xf -
ln -s "$source_dir/node_modules" "$copy/node_modules"
emcmake cmake -S "$copy" -B "$copy/page-build" -DCMAKE_BUILD_TYPE="$build_type" \
  -DBUILD_TESTING=OFF >"$elsewhere/configure.log" 2>&1 ||
  { cat "$elsewhere/configure.log"; exit 1; }
cmake --build "$copy/page-build" --target protein-report-page -j "${JOBS:-2}" \
  >"$elsewhere/build.log" 2>&1 || { cat "$elsewhere/build.log"; exit 1; }

status=0
# The page, and the program's WebAssembly and JavaScript as they are before the page holds them.
here=$(dirname "$page")
built_files=("$page" "$here/protein-report.wasm" "$here/protein-report.js"
  "$copy/page-build/protein-report.html")
for folder in "$source_dir" "$here" "$copy"; do
  for built in "${built_files[@]}"; do
    if grep -qaF "$folder" "$built"; then
      echo "$built holds the path $folder"
      status=1
    fi
  done
done
if ! cmp "$page" "$copy/page-build/protein-report.html"; then
  echo "the page built in $copy differs from $page"
  status=1
fi
exit $status
