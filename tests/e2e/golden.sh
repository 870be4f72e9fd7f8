# The hash golden.sha256 keeps for name $2 of a capture in folder $1: of the file $1/$2, or
# for "all-frames" of every frame of the capture in order, one after another. Fails when
# the capture lacks it.
golden_hash() {
  if [ "$2" = all-frames ]; then
    compgen -G "$1/frame-*.ppm" >/dev/null || return 1
    cat "$1"/frame-*.ppm
  else
    cat "$1/$2"
  fi | sha256sum | cut -d' ' -f1
}
