#!/usr/bin/env bash
# Checks a built lapvane_*.deb as a Debian user meets it:
#   - the desktop entry (desktop-file-validate) and the AppStream file
#     (appstreamcli validate --no-net) are valid;
#   - lintian finds no error (its warnings are printed);
#   - the package runs nothing at install or removal (no maintainer scripts);
#   - dpkg -i installs it; `lapvane --version` prints its version; the
#     installed program, run by an ordinary user, opens its window under Xvfb
#     with its pack, saves a screenshot, writes only in the per-user data
#     folder, and closes cleanly on SIGTERM;
#   - dpkg -r leaves none of its files behind, and the user's data in place.
# Needs root for dpkg (sudo otherwise). On a machine where lapvane is
# installed already, it stops before dpkg -i: it never replaces or removes a
# user's copy.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "Usage: scripts/check-package.sh lapvane_VERSION_ARCH.deb" >&2
  exit 2
fi
deb=$(realpath "$1")
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

fail() {
  echo "check-package.sh: $*" >&2
  exit 1
}

# Installed, or left half-way by a failed install: anything dpkg -r would remove.
installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}' lapvane 2>/dev/null || true)
  [ -n "$status" ] && [ "$status" != not-installed ] && [ "$status" != config-files ]
}

# Under /tmp, which every user may pass through: nobody runs the program in it.
work=$(mktemp -d /tmp/lapvane-check.XXXXXX)
we_installed=false
cleanup() {
  if $we_installed && installed; then $sudo_cmd dpkg -r lapvane >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$work/root"

echo "== desktop-file-validate"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml

echo "== lintian"
# --fail-on error: warnings are printed for the reader, not fatal.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"

echo "== control files"
controls=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$controls" = "control md5sums " ] || fail "unexpected control files: $controls"

echo "== dpkg -i"
if installed; then
  echo "Not installed, started or removed: lapvane is installed on this machine already" \
       "(the user's copy is left alone; remove it to run these checks)"
  exit 0
fi
we_installed=true
$sudo_cmd dpkg -i "$deb"

echo "== lapvane --version"
said=$(lapvane --version)
[ "$said" = "Lapvane $version" ] || fail "lapvane --version says '$said', the package is $version"
echo "$said"

echo "== the installed program, as an ordinary user under Xvfb"
# A home of its own, so that the data folder is known and the user's is left
# alone. Run as root, the check runs the program as nobody: the program's
# folder must be read-only to it, as it is to every user of the package.
home=$work/home
mkdir -p "$home" "$work/tmp"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  chown nobody:nogroup "$home" "$work/tmp"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
data=$home/.local/share/spinlap
# Waits for the window, gives it the focus (no window manager here; SDL may
# replace its window while it sets the video mode), takes a screenshot with
# Ctrl+S (again if no frame saw the tap), and closes the program with SIGTERM
# as a desktop session would at logout.
# Bounded: a program that ignores SIGTERM fails the check instead of holding it.
"${as_user[@]}" env -u USERPROFILE -u XDG_DATA_HOME HOME="$home" TMPDIR="$work/tmp" SDL_AUDIODRIVER=dummy \
  timeout -k 10 180 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    lapvane & program=$!
    focused=false
    for _ in $(seq 100); do
      window=$(xdotool search --onlyvisible --name "^Lapvane$" 2>/dev/null | tail -n 1)
      if [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null; then focused=true; break; fi
      sleep 0.2
    done
    shot=""
    for _ in 1 2 3; do
      $focused || break
      xdotool keydown Control_L key s keyup Control_L
      for _ in $(seq 30); do
        shot=$(ls "$1"/shot-*.bmp 2>/dev/null || true)
        [ -n "$shot" ] && break 2
        sleep 0.1
      done
    done
    kill -TERM $program
    wait $program || exit 1
    $focused || { echo "no window" >&2; exit 1; }
    [ -n "$shot" ] || { echo "no screenshot in $1" >&2; exit 1; }
    echo "Ctrl+S saved $shot"' check "$data" \
  || fail "the installed program did not open its window, take a screenshot and close cleanly"
[ -s "$data/spinlap.log" ] || fail "no log in $data"
[ -f "$data/spinlap.ini" ] || fail "no settings written to $data at exit"
if grep -m 20 -E '\(EE\)|EE:' "$data/spinlap.log"; then fail "the installed program logged errors"; fi
written=$(find "$home" -mindepth 1 -not -path "$data" -not -path "$data/*" -not -path "$home/.local" \
  -not -path "$home/.local/share")
[ -z "$written" ] || fail "the program wrote outside its data folder: $written"

echo "== dpkg -r"
# Its files and links, and the folders that are its alone.
mapfile -t own < <(dpkg -L lapvane | while read -r path; do
  if [ -L "$path" ] || [ ! -d "$path" ]; then echo "$path"; fi
done)
own+=("$(dirname "$(readlink -f "$(command -v lapvane)")")" /usr/share/doc/lapvane)
$sudo_cmd dpkg -r lapvane
we_installed=false
for path in "${own[@]}"; do
  if [ -e "$path" ] || [ -L "$path" ]; then fail "left behind after removal: $path"; fi
done
[ -f "$data/spinlap.ini" ] || fail "removal touched the user's data"

echo "The package checks passed: $(basename "$deb")"
