#!/usr/bin/env bash
# Installs the Debian 12 packages Orvane needs to build, run and test.
# Both ./run and ./test call this; it only talks to apt when something is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config git mold
  # the compiler (GCC 12 miscompiles coroutines, docs/build.md) and its sanitizer and libFuzzer
  # runtimes for the sanitised and fuzzing builds; the C++ library stays GCC's libstdc++;
  # llvm-16 brings the symbolizer the sanitizers' reports (and leak suppressions) need
  clang-16 libclang-rt-16-dev llvm-16
  # Qt 6 and the QML modules the interface imports at run time
  qt6-base-dev qt6-declarative-dev libqt6opengl6-dev qt6-qpa-plugins qt6-5compat-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick-particles
  qml6-module-qtquick-shapes qml6-module-qt-labs-lottieqt qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  # Qt's translation tools (lupdate, lrelease) and their CMake functions: the shown texts
  # are compiled from translations/*.ts into the programs
  qt6-l10n-tools qt6-tools-dev
  # Qt's SVG image plugin: the interface's own pictures are SVG
  libqt6svg6
  # a font with Chinese glyphs: many of the interface's labels are Chinese
  fonts-noto-cjk
  # Devanagari, Thai, Hebrew, Arabic and the other scripts library titles come in
  fonts-noto-core
  # the emoji family the app's emoji font names fall back to
  fonts-noto-color-emoji
  # libraries
  qcoro-qt6-dev nlohmann-json3-dev libpugixml-dev libsqlite3-dev qtkeychain-qt6-dev
  libavahi-compat-libdnssd-dev libcpp-httplib-dev libssl-dev libsimdjson-dev
  # playback engines (libvlc ships no codecs without vlc-plugin-base)
  libmpv-dev libvlc-dev vlc-plugin-base
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev ffmpeg xvfb xauth libgl1-mesa-dri
  aria2 rclone dbus-daemon
  # the 189 cloud tests make an RSA key pair and decrypt the posted credentials with it
  openssl
  # presses a key in the app's window on the virtual display (the quit test's Ctrl+Q)
  xdotool
  # mDNS peers: a real avahi-daemon in a test network namespace, and avahi-publish/avahi-browse
  avahi-daemon avahi-utils dbus-bin iproute2
)

# One query for all of them: one per package took about three seconds.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '/ install ok installed$/ { printf "%s ", $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  if [[ $installed != *" $p "* ]]; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}" >&2
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
