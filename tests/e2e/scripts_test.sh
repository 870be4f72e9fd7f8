# The user's scripts, each in a copy of tools/ beside stand-ins that note how they are called:
# install-deps.sh installs only what each purpose needs; run.sh passes its arguments on, to
# the window or, without a display, to the capture tool as far as they apply, and says what
# it cannot honour; web.sh refuses a port that is no number or is taken, before building.
source "$ZELT_E2E/lib.sh"
work_dir
need python3
tools="$ZELT_E2E/../../tools"

tree="$ZELT_WORK/tree"
bin="$ZELT_WORK/bin"
mkdir -p "$tree/tools" "$tree/build/release" "$tree/build/web/site" "$tree/tests/web/node_modules" "$bin"
echo '{}' >"$tree/tests/web/package-lock.json"
cp "$tools/run.sh" "$tools/web.sh" "$tools/install-deps.sh" "$tree/tools/"
# A stand-in program $1 that notes its arguments, one a line, in calls/NAME, then runs $2.
stand_in() {
  printf '#!/bin/bash\nprintf "%%s\\n" "$@" >>"%s/calls/${0##*/}"\n%s\n' "$ZELT_WORK" "${2:-}" >"$1"
  chmod +x "$1"
}
for tool in cmake apt-get npm ffmpeg dpkg; do stand_in "$bin/$tool"; done
stand_in "$bin/dpkg-query" "exit 1"
stand_in "$bin/id" "echo 0"
stand_in "$tree/build/release/zelt4027" 'echo "usage: zelt4027"'
stand_in "$tree/build/release/zelt4027-capture"
# A PATH without ffmpeg: the stand-ins and the few tools the scripts use.
mkdir "$ZELT_WORK/bare"
for tool in bash dirname nproc mkdir cat cmp cp grep python3; do ln -s "$(command -v "$tool")" "$ZELT_WORK/bare/$tool"; done
for tool in cmake dpkg-query dpkg id apt-get; do ln -s "$bin/$tool" "$ZELT_WORK/bare/$tool"; done
calls() { tr '\n' ' ' 2>/dev/null <"$ZELT_WORK/calls/$1" | sed 's/ $//'; }

# install-deps.sh PURPOSE on a machine that has nothing: what it installs.
forbidden="wine|wine32:i386|chromium|g\+\+-mingw-w64-i686|g\+\+-aarch64-linux-gnu|g\+\+-s390x-linux-gnu|qemu-user|clang|lintian|openbox|libgtest-dev"
for item in "watch|ffmpeg libsdl2-dev libpng-dev|$forbidden|emscripten|nodejs" "page|emscripten python3|$forbidden|libsdl2-dev|ffmpeg" \
  "test|wine32:i386 emscripten chromium libgtest-dev ffmpeg|"; do
  IFS='|' read -r purpose wanted refused <<<"$item"
  rm -rf calls && mkdir calls
  (cd "$tree" && PATH="$bin:$PATH" bash tools/install-deps.sh "$purpose" 2>/dev/null) || true
  installed=" $(calls apt-get) "
  for p in $wanted; do [[ $installed == *" $p "* ]] || fail "install-deps.sh $purpose does not install $p"; done
  if [ -n "$refused" ]; then
    ! grep -qwE -- "$refused" <<<"${installed// /$'\n'}" ||
      fail "install-deps.sh $purpose installs $(grep -owE -- "$refused" <<<"${installed// /$'\n'}" | tr '\n' ' ')"
    [ ! -e calls/npm ] || fail "install-deps.sh $purpose runs npm"
    [ ! -e calls/dpkg ] || [[ $(calls dpkg) != *--add-architecture* ]] || fail "install-deps.sh $purpose adds i386"
  else
    [[ $(calls dpkg) == *"--add-architecture i386"* ]] || fail "install-deps.sh test does not add i386 for Wine"
    [[ $(calls npm) == ci* ]] || fail "install-deps.sh test does not install the browser tests' npm packages"
  fi
done
rc=0
(cd "$tree" && PATH="$bin:$PATH" bash tools/install-deps.sh watsch 2>"$ZELT_WORK/stderr") || rc=$?
[ "$rc" = 2 ] && grep -q "unknown purpose 'watsch'" stderr || fail "an unknown purpose gave $rc: $(cat stderr)"

# Every package is there from now on.
stand_in "$bin/dpkg-query" 'echo "install ok installed"'
# run.sh with a display: the arguments reach the window program as they were.
rm -rf calls && mkdir calls
(cd "$ZELT_WORK" && WAYLAND_DISPLAY=wayland-9 PATH="$bin:$PATH" bash "$tree/tools/run.sh" --start "B 2" --scale 3 >/dev/null) ||
  fail "run.sh with a display failed"
[ "$(cat calls/zelt4027)" = "$(printf -- '--start\nB 2\n--scale\n3')" ] || fail "the window got: $(calls zelt4027)"
[ ! -e calls/zelt4027-capture ] || fail "with a display run.sh ran the capture tool"
[ "$(calls cmake | grep -o -- '--target.*')" = "--target zelt4027 zelt4027-capture" ] ||
  fail "run.sh builds more than the programs: $(calls cmake)"

# Without one: ARGUMENTS|ffmpeg or not|exit code|what the capture tool gets|what the window
# program gets|what run.sh prints (a part of it). Options that apply reach the capture tool;
# --help and --version are the window program's; the rest is refused before anything runs.
video="--out $tree/capture --video $tree/capture/zelt4027.mp4"
frames="--out $tree/capture --save-frames"
wav="--wav $tree/capture/soundtrack.wav"
headless=(
  "|ffmpeg|0|$video $wav||No display: rendering the demo headless instead."
  "--start C|ffmpeg|0|$video --from C $wav||No display: "
  "--start B2 --scale 3 --fullscreen|ffmpeg|0|$video --from B2 --video-scale 3 $wav||--fullscreen is not honoured"
  "--renderer software|ffmpeg|0|$video $wav||--renderer software is not honoured"
  "--scale 12|ffmpeg|0|$video $wav||--scale 12 is not honoured (the video is enlarged 1 to 8 times)"
  "--no-sound --start 100|ffmpeg|0|$video --from 100||the video keeps its sound"
  "--scale 2 --start E|none|0|$frames --from E $wav||--scale 2 is not honoured (the frames are saved as they are)"
  "--no-sound|none|0|$frames||No display: "
  "--version|ffmpeg|0||--version|"
  "--help|ffmpeg|0||--help|Without a display, tools/run.sh renders the demo into capture/ instead"
  "-h --bogus|ffmpeg|0||--help|usage: zelt4027"
  "--bogus|ffmpeg|2|||run.sh: unknown argument '--bogus' (see --help)"
  "--start C --scale|ffmpeg|2|||run.sh: --scale needs a value (see --help)"
)
for item in "${headless[@]}"; do
  IFS='|' read -r options ffmpeg code capture window said <<<"$item"
  read -ra args <<<"$options"
  path="$bin:$PATH"
  [ "$ffmpeg" = ffmpeg ] || path="$ZELT_WORK/bare"
  rm -rf calls && mkdir calls
  rc=0
  (unset DISPLAY WAYLAND_DISPLAY && PATH="$path" bash "$tree/tools/run.sh" "${args[@]}" >out 2>&1) || rc=$?
  [ "$rc" = "$code" ] || fail "run.sh $options without a display gave $rc: $(cat out)"
  [ "$(calls zelt4027-capture)" = "$capture" ] || fail "run.sh $options gave the capture tool: $(calls zelt4027-capture)"
  [ "$(calls zelt4027)" = "$window" ] || fail "run.sh $options gave the window program: $(calls zelt4027)"
  grep -qF -- "$said" out || fail "run.sh $options said: $(cat out)"
done

# web.sh: a port that is no port, or is taken, is one line and no build; a free one is served.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); print(flush=True); time.sleep(600)' "$port" \
  >taken &
e2e_pids+=($!)
for i in $(seq 100); do [ -s taken ] && break; sleep 0.05; done
for item in "abc|2|the port must be a whole number from 1 to 65535, not 'abc'" "0|2|not '0'" "65536|2|not '65536'" \
  "8O27|2|not '8O27'" "1 2|2|usage: tools/web.sh [PORT]" "$port|1|cannot serve on 127.0.0.1:$port: Address already in use"; do
  IFS='|' read -r options code said <<<"$item"
  read -ra args <<<"$options"
  rm -rf calls && mkdir calls
  rc=0
  (PATH="$bin:$PATH" bash "$tree/tools/web.sh" "${args[@]}" >out 2>stderr) || rc=$?
  [ "$rc" = "$code" ] && [ "$(wc -l <stderr)" = 1 ] && grep -qF -- "$said" stderr ||
    fail "web.sh $options gave $rc and said: $(cat stderr)"
  [ ! -s out ] || fail "web.sh $options printed: $(cat out)"
  [ ! -e calls/cmake ] || fail "web.sh $options built the page"
done
echo '<title>ZELT4027</title>' >"$tree/build/web/site/index.html"
free=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Started as from a terminal, where Ctrl+C sends SIGINT (a background job ignores it).
PATH="$bin:$PATH" python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL); os.execvp("bash", ["bash"] + sys.argv[1:])' "$tree/tools/web.sh" "$free" \
  >out 2>stderr &
pid=$!
e2e_pids+=("$pid")
for i in $(seq 100); do [ -s out ] && break; sleep 0.05; done
grep -q "^ZELT4027 in the browser: http://127.0.0.1:$free/ " out || fail "web.sh $free printed: $(cat out) $(cat stderr)"
python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode(), end="")' \
  "http://127.0.0.1:$free/" >page || fail "nothing was served on $free"
cmp -s page "$tree/build/web/site/index.html" || fail "web.sh served: $(cat page)"
kill -INT "$pid"
wait_exit "$pid" 10
[ "$exit_code" = 0 ] || fail "Ctrl+C ended web.sh with '$exit_code': $(cat stderr)"
! grep -q Traceback stderr || fail "web.sh ended with a traceback: $(cat stderr)"
echo ok
