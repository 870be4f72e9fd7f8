# Sourced by the paired speed scripts: a scratch folder $dir, and run_pairs ROUNDS, which runs
# the caller's functions side_a and side_b (each prints one number) once each to warm up, then
# in turn ROUNDS times, into $dir/a and $dir/b, with each pair's ratio a / b in $dir/ratio.
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cpu_seconds() {  # user + system seconds of the command, which writes into $dir/out
  /usr/bin/time -f '%U %S' -o "$dir/t" "$@" --out "$dir/out" --quiet >/dev/null
  awk '{ printf "%.3f\n", $1 + $2 }' "$dir/t"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_pairs() {
  local i a b
  side_a >/dev/null
  side_b >/dev/null
  : >"$dir/a" && : >"$dir/b" && : >"$dir/ratio"
  for ((i = 0; i < $1; i++)); do
    a=$(side_a)
    b=$(side_b)
    echo "$a" >>"$dir/a"
    echo "$b" >>"$dir/b"
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", a / b }' >>"$dir/ratio"
  done
}
