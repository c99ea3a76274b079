# Installs the Debian packages named in its arguments that are not installed
# yet. Sourced by tools/run.sh and tools/test.sh.

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "== installing: ${missing[*]}"
    local sudo=()
    if [[ "$(id -u)" != 0 ]]; then
        command -v sudo >/dev/null || { echo "lumetra: missing packages (${missing[*]}); run as root to install them" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The one list of what the build and the tests need; .ci/run keeps none of its own.
# libpng makes the desktop icons and the README's picture at build time.
BUILD_PACKAGES=(libx11-dev libxext-dev libxcursor-dev libxrandr-dev libxfixes-dev libfreetype-dev fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra libgtest-dev libbenchmark-dev
    libpng-dev cmake g++ make pkg-config)
# The desktop files' validators, the manual page's lint, and the Debian
# package's tools (dpkg-shlibdeps for its dependencies, lintian to check it);
# icoutils reads the program icon for the window icon test, independently of
# the program's own decoder.
TEST_PACKAGES=(xvfb xdotool x11-utils x11-xserver-utils openbox twm imagemagick icoutils clang-14 libclang-rt-14-dev
    desktop-file-utils appstream mandoc dpkg-dev lintian)
# The Windows executable: cross compiler, GoogleTest's sources, Wine to run
# it, and icoutils to read its resources.
# Wine loads the X libraries it draws and reads input with only when it starts.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 googletest wine wine64 icoutils
    libxrandr2 libxcursor1 libxrender1 libxi6 libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1)
