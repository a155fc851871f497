#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts vestra on a shop folder.
#
#   bash scripts/run.sh              the sample shop, worked on in scratch/shop
#   bash scripts/run.sh la01         the la01 sample, worked on in scratch/la01
#   bash scripts/run.sh FOLDER       your own shop folder, worked on in place
#
# A sample (a folder examples/NAME; `examples/la01` means the same as `la01`) is
# copied into scratch/NAME only when that folder does not exist yet, so what
# earlier sessions left there (Operace.opt, rozvrh.prn, vysl/) is kept. This
# script never deletes or overwrites a file.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
repo=$(pwd)

usage() {
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
}
die() {
  echo "run.sh: $*" >&2
  exit 2
}
# is_sample NAME: examples/NAME is a shop folder of the repository.
is_sample() { [[ "$1" =~ ^[A-Za-z0-9_.-]+$ ]] && [ -f "examples/$1/Dily.txt" ]; }

[ $# -le 1 ] || die "one folder at most (see: bash scripts/run.sh --help)"
arg=${1:-shop}
case "$arg" in
  -h | --help) usage; exit 0 ;;
  -*) die "unknown option '$arg' (see: bash scripts/run.sh --help)" ;;
esac

sample=""
folder=""
if [ $# -eq 0 ]; then
  sample=shop
else
  [[ "$arg" = /* ]] && given=$arg || given=$here/$arg
  if [ -d "$given" ]; then
    real=$(realpath "$given")
    if [ "$(dirname "$real")" = "$repo/examples" ] && is_sample "$(basename "$real")"; then
      sample=$(basename "$real")  # a sample named by its path: still work on a copy
    else
      folder=$real
    fi
  elif is_sample "$arg"; then
    sample=$arg
  elif [ -e "$given" ]; then
    die "'$arg' is not a folder"
  else
    samples=$(for d in examples/*/Dily.txt; do basename "$(dirname "$d")"; done | tr '\n' ' ')
    die "no folder '$arg' (and no sample of that name; the samples are: ${samples% })"
  fi
fi

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vestra

echo
if [ -n "$sample" ]; then
  folder=$repo/scratch/$sample
  if [ -e "$folder" ]; then
    echo "vestra works in scratch/$sample, kept from an earlier session (copied from examples/$sample)."
  else
    mkdir -p scratch
    cp -R "examples/$sample" "$folder"
    echo "vestra works in scratch/$sample, a fresh copy of examples/$sample."
  fi
  mkdir -p "$folder/vysl"
  echo "  To start again from the clean sample: rm -rf scratch/$sample && bash scripts/run.sh${1:+ $sample}"
else
  echo "vestra works in your folder $folder."
  missing=""
  for f in Dily.txt Operace.txt Stroje.txt Kapacity.txt; do
    [ -f "$folder/$f" ] || missing+=" $f"
  done
  [ -z "$missing" ] || echo "  Warning: the folder has no$missing (see \"Your own shop\" in README.md)."
  if [ ! -d "$folder/vysl" ]; then
    mkdir "$folder/vysl"
    echo "  Made the empty folder vysl/ there for the trial logs."
  fi
fi
echo "  It writes there: Operace.opt (best schedule), rozvrh.prn (history), vysl/OptPrubNNN.txt (trial logs)."
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "  Warning: no DISPLAY is set; vestra needs a desktop session (or xvfb-run)."
fi
exec "$repo/build/release/app/vestra/vestra" "$folder"
