#!/usr/bin/env bash
# Set-up, build and start of Dorvat Kadrelo on Debian 12.
#   tools/kadrelo.sh run      install what is missing, build, start the program
#   tools/kadrelo.sh test     install what is missing, build, check the layout of
#                             the sources, run every test
#   tools/kadrelo.sh package  install what is missing, build, make the Debian
#                             package (dtkadrelo_<version>_<arch>.deb in the build folder)
#   tools/kadrelo.sh fuzz [SECONDS [TARGET...]]
#                             install what is missing (clang 15 too), build the
#                             fuzz targets of tests/fuzz with libFuzzer into
#                             build-fuzz/, run each (all, or those named) for
#                             SECONDS (600) from its corpus; new inputs go to
#                             build-fuzz/corpus/, failing ones to build-fuzz/findings/
# With KADRELO_SANITIZE=1 each builds into build-sanitize/ with
# AddressSanitizer and UndefinedBehaviorSanitizer; the first report stops.
# The compiler is the one CXX names (CMake's choice, g++, when unset): with a
# clang (CXX=clang++-15) the build folder's name ends in -clang, and the
# compiler's Debian package is installed when missing.
# The test and package builds treat every compiler warning as an error, so a
# package is made from the build the tests ran on.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sanitize=OFF
[ "${KADRELO_SANITIZE:-0}" = 1 ] && sanitize=ON
compiler=$(basename "${CXX:-}")
build=$root/build
[ $sanitize = ON ] && build+=-sanitize
[[ $compiler == clang* ]] && build+=-clang
[ "$mode" = fuzz ] && build=$root/build-fuzz
build=${KADRELO_BUILD_DIR:-$build}

# The compiler and build tools; Qt (its OpenGL headers come with qt6-base-dev);
# SQLCipher, and its stock shell, with which a test reads a database file;
# pugixml and zlib; DejaVu fonts (the condensed face stands in for Tahoma);
# Qt's Polish translations of its standard buttons.
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libsqlcipher-dev sqlcipher
          libpugixml-dev zlib1g-dev fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n)
# The compiler CXX names: clang++-15 comes with clang-15, g++-12 with g++-12.
case "$compiler" in
    clang++*) packages+=("clang${compiler#clang++}") ;;
    g++*) packages+=("$compiler") ;;
esac
# CPack finds the package's dependencies with dpkg-shlibdeps (dpkg-dev, a
# part of build-essential), after telling executables apart with file.
[ "$mode" = package ] && packages+=(file)
# libFuzzer comes with clang 15 (in libclang-common-15-dev).
[ "$mode" = fuzz ] && packages+=(clang-15)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = fuzz ]; then
    seconds=${2:-600}
    targets=("${@:3}")
    ((${#targets[@]})) || targets=(roster xml cp1250 stored rule)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER=clang++-15 -DKADRELO_FUZZ=ON
    cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
    mkdir -p "$build/findings"
    export ASAN_OPTIONS=detect_leaks=1
    status=0
    for target in "${targets[@]}"; do
        mkdir -p "$build/corpus/$target"
        "$build/tests/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$build/findings/$target-" \
            "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" || status=1
    done
    exit $status
fi

werror=OFF
[ "$mode" != run ] && werror=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${KADRELO_BUILD_TYPE:-RelWithDebInfo} \
      -DKADRELO_SANITIZE=$sanitize -DKADRELO_WERROR=$werror
cmake --build "$build" --parallel "$(nproc)"

case "$mode" in
    run)
        exec "$build/bin/DtKadrelo" ;;
    test)
        # The tree stays as the project's .clang-format lays it out.
        "$root/tools/check-format.sh"
        export QT_QPA_PLATFORM=offscreen
        ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" ;;
    package)
        cd "$build" && cpack -G DEB ;;
    *)
        echo "usage: $0 run|test|package|fuzz [SECONDS [TARGET...]]" >&2; exit 2 ;;
esac
