#!/usr/bin/env bash
# Builds a release into build-release/ and makes lapvane_<version>_<arch>.deb
# in the repository's folder, to install with `apt install ./lapvane_*.deb`.
#
#   scripts/package.sh            build the package
#   scripts/package.sh --check    build it, then validate the desktop entry and
#                                 the AppStream file, run lintian (errors fail,
#                                 warnings are listed), install it with dpkg,
#                                 start the installed program once, and remove it
#
# The package is put together with dpkg-deb from the tree `cmake --install`
# makes, so it holds exactly what an install from source holds, plus what
# Debian asks of every package (copyright, changelog, compressed manual page,
# control file). Nothing in it runs at install or removal: there are no
# maintainer scripts.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "Usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

scripts/setup.sh --tests  # the packaging tools and the check's X server come with the tests' packages

build=build-release
# Laid out as a source package's build tree, as dpkg-shlibdeps expects it.
stage=$PWD/$build/deb
root=$stage/debian/lapvane

# Debian's hardening flags; CMake reads no CPPFLAGS, so they join the compile flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DLAPVANE_BUILD_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)"

rm -rf "$stage"
DESTDIR="$root" cmake --install "$build" >/dev/null

# The version comes from the program, which has it from CMakeLists.txt; the
# release list the build wrote must name the same version, and gives its date.
program=$(find "$root/usr/lib" -path '*/lapvane/spinlap' -type f)
# Stripped as Debian's own packages are: no symbols, no compiler notes.
strip --remove-section=.comment --remove-section=.note "$program"
version=$("$program" --version | sed -n 's/^Lapvane //p')
release=$(grep -o -m 1 '<release version="[^"]*" date="[^"]*"' \
  "$root/usr/share/metainfo/org.lapvane.Lapvane.metainfo.xml")
release_version=$(echo "$release" | sed 's/.*version="\([^"]*\)".*/\1/')
release_date=$(echo "$release" | sed 's/.*date="\([^"]*\)".*/\1/')
if [ -z "$version" ] || [ "$version" != "$release_version" ]; then
  echo "package.sh: the program says version '$version', the release list '$release_version'" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
maintainer="Lapvane developers <developers@lapvane.org>"
package=lapvane_${version}_${arch}.deb

doc=$root/usr/share/doc/lapvane
mkdir -p "$doc"
cat packaging/copyright /usr/share/doc/fonts-dejavu-core/copyright >"$doc/copyright"
cat >"$stage/changelog" <<EOF
lapvane ($version) unstable; urgency=medium

  * Lapvane $version.

 -- $maintainer  $(date -u -R -d "$release_date")
EOF
gzip -9n <"$stage/changelog" >"$doc/changelog.gz"
gzip -9n "$root"/usr/share/man/man1/lapvane.1

# Depends: what the program links to, as dpkg-shlibdeps finds it, and what
# is loaded at run time with dlopen, which it cannot see: SDL_mixer, which the
# engine opens for the sounds, and libGL.so.1, which SDL opens for the
# window's OpenGL context (libgl1 brings Mesa's GLX and drivers with it).
mkdir -p "$root/DEBIAN"  # where dpkg-shlibdeps sees the package's root
printf 'Source: lapvane\n\nPackage: lapvane\nArchitecture: any\n' >"$stage/debian/control"
linked=$(cd "$stage" && dpkg-shlibdeps -O "-e${program#"$stage"/}" | sed -n 's/^shlibs:Depends=//p')
depends="$linked, libgl1, libsdl-mixer1.2"

(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<EOF
Package: lapvane
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Section: utils
Priority: optional
Description: timer for speed-solving twisty puzzles
 Lapvane times solves of the 2x2x2 to 7x7x7 cubes, the Square-1, the
 Pyraminx, the Megaminx and more. It shows a scramble and the puzzle as that
 scramble leaves it, counts down the inspection with beeps, and keeps every
 solve with its penalty, scramble and comment, the averages as competitions
 count them, a chart and a statistics view.
 .
 It imports csTimer and Twisty Timer files, exports a session as an HTML
 page, and prints statistics and scrambles on the command line.
EOF
rm -f lapvane_*.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "Built $package"

if ! $check; then exit 0; fi
scripts/check-package.sh "$package"
