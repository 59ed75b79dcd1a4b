#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan) and runs them.
#
#   tools/fuzz.sh TARGET SECONDS   replays TARGET's regression inputs, then fuzzes it
#   tools/fuzz.sh all SECONDS      the same for every target, FUZZ_JOBS (default 4) at once
#   tools/fuzz.sh --list           the targets
#
# Seeds come from the repository (test data, shipped data, the demo board's sources and,
# once built, its packages) and fuzz/seeds/TARGET/. What a run finds is kept in
# build/fuzz/corpus/TARGET/ for the next run. An input that crashes, hangs or breaks an
# assertion is written to build/fuzz/findings/TARGET/ and the run fails: mend the fault,
# then copy the input into fuzz/regressions/TARGET/, which every run replays first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
targets=(xml_parser xml_object json codecs eval movie design quiz way merge webview zip http page_text media)

usage() {
  echo "usage: tools/fuzz.sh TARGET|all SECONDS   (tools/fuzz.sh --list for the targets)" >&2
  exit 2
}
[ "${1:-}" = "--list" ] && { printf '%s\n' "${targets[@]}"; exit 0; }
[ $# -eq 2 ] || usage
wanted=$1
seconds=$2
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
if [ "$wanted" = all ]; then
  run=("${targets[@]}")
else
  printf '%s\n' "${targets[@]}" | grep -qx "$wanted" || { echo "fuzz: no target $wanted" >&2; usage; }
  run=("$wanted")
fi

bash tools/setup.sh >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=$root/build/fuzz
bin=$out/fuzz
demo=$root/build/default/demo-board
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0

# The repository's files a target starts from (besides fuzz/seeds/TARGET/).
seed_files() {
  case $1 in
    xml_parser | xml_object)
      ls tests/data/board/config.xml tests/data/build/*.xml data/ORV/data/build/*.xml \
        data/ORV/data/build/define/*.xml data/ORV/data/build/design/*.xml \
        tests/data/quiz/*/test_quiz.xml demo/board/*.xml demo/board/ways/*.xml demo/board/map/*.xml ;;
    movie) ls data/ORV/data/graphics/*.gmovie tests/data/movie/*.gmovie ;;
    design) ls data/ORV/data/build/design/*.xml data/ORV/data/build/define/design.xml ;;
    quiz) ls tests/data/quiz/*/test_quiz.xml ;;
    way) ls demo/board/ways/*.xml ;;
    zip) ls tests/data/zip/*.zip ;;
    media)
      ls tests/data/pictures/* tests/data/sound/* data/ORV/data/bitmap/*/* data/ORV/data/audio/sounds/* \
        tests/data/quiz/QZ001/Images/* ;;
    json | codecs | eval | webview | http | page_text | merge) ;;
  esac
}

# Seeds into a fresh folder: the files above, the target's own, and what the demo board's
# build offers (its configuration, the packages' way descriptions and quiz files).
gather_seeds() {
  local target=$1 dir=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  local n=0 f
  for f in $(seed_files "$target" 2>/dev/null) fuzz/seeds/"$target"/*; do
    [ -f "$f" ] && cp "$f" "$dir/seed$((n++))-$(basename "$f")"
  done
  case $target in
    merge)
      for f in data/ORV/data/build/define/default.xml tests/data/board/config.xml demo/board/configuration.xml \
        "$demo/config.xml"; do
        [ -f "$f" ] && { printf '\0'; cat "$f"; } >"$dir/seed$((n++))-fresh-$(basename "$f")"
      done ;;
    page_text)
      # The page texts of the demo circuits.
      python3 - "$dir" demo/board/ways/*.xml <<'EOF'
import re, sys, html
out, files = sys.argv[1], sys.argv[2:]
n = 0
for path in files:
    for text in re.findall(r"<description[^>]*>(.*?)</description>", open(path, encoding="utf-8").read(), re.S):
        open(f"{out}/page{n}.txt", "w", encoding="utf-8").write(html.unescape(text))
        n += 1
EOF
      ;;
  esac
  if [ -d "$demo/ways" ]; then
    case $target in
      way | xml_object | quiz)
        python3 - "$target" "$dir" "$demo"/ways/*.zip <<'EOF'
import os, sys, zipfile
target, out, packages = sys.argv[1], sys.argv[2], sys.argv[3:]
for package in packages:
    with zipfile.ZipFile(package) as z:
        for n, name in enumerate(z.namelist()):
            wanted = name.endswith("test_quiz.xml") if target == "quiz" else name == "build/way.xml"
            if wanted:
                base = os.path.basename(package)[:-4]
                open(f"{out}/{base}-{n}.xml", "wb").write(z.read(name))
EOF
        ;;
    esac
  fi
  if [ -f "$demo/config.xml" ]; then
    case $target in xml_parser | xml_object) cp "$demo/config.xml" "$dir/demo-config.xml" ;; esac
  fi
  find "$dir" -type f -empty -delete
}

# The dictionary of tokens a target's mutations draw on, if any.
dictionary() {
  case $1 in
    xml_parser | xml_object | design | quiz | way | merge | movie) echo "-dict=$root/fuzz/dicts/xml.dict" ;;
  esac
}

# One target: its regression inputs, then SECONDS of fuzzing. Writes its summary line.
fuzz_one() {
  local target=$1 log=$out/logs/$1.log
  local corpus=$out/corpus/$target seeds=$out/seeds/$target findings=$out/findings/$target
  mkdir -p "$corpus" "$findings" "$out/logs"
  gather_seeds "$target" "$seeds"
  local regressions=()
  local f
  for f in fuzz/regressions/"$target"/*; do [ -f "$f" ] && regressions+=("$f"); done
  : >"$log"
  if [ ${#regressions[@]} -gt 0 ]; then
    if ! "$bin/$target" -timeout=10 -rss_limit_mb=2048 "${regressions[@]}" >>"$log" 2>&1; then
      echo "$target: FAILED on a regression input (log: ${log#"$root"/})"
      grep -E "fuzz: |ERROR: |SUMMARY: |Running: " "$log" | tail -n 5 | sed 's/^/  /'
      return 1
    fi
  fi
  local status=0
  # shellcheck disable=SC2046
  "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    $(dictionary "$target") -artifact_prefix="$findings/" "$corpus" "$seeds" >>"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  local found
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ]; then
    echo "$target: FAILED after ${runs:-?} executions (log: ${log#"$root"/})"
    grep -E "fuzz: |ERROR: |SUMMARY: |artifact_prefix|Test unit written" "$log" | tail -n 6 | sed 's/^/  /'
    return 1
  fi
  echo "$target: ${runs:-0} executions in $seconds s, $(find "$corpus" -type f | wc -l) inputs kept," \
    "${#regressions[@]} regression inputs replayed"
  [ "$found" -eq 0 ] || echo "  ($found earlier findings in ${findings#"$root"/})"
}

passed=0
failed=0
jobs=${FUZZ_JOBS:-4}
results=$out/results
rm -rf "$results"
mkdir -p "$results"
for target in "${run[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  (fuzz_one "$target" >"$results/$target" 2>&1 && touch "$results/$target.ok") &
done
wait
for target in "${run[@]}"; do
  cat "$results/$target"
  if [ -e "$results/$target.ok" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
