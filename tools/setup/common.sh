# Shared set-up for ./play and ./test: install the Debian packages that are missing, then
# configure and build one CMake preset. Sourced, not run.

SKYHAND_PACKAGES=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev  # Boost.MSM, the state machine benchmark's yardstick (headers only)
  libglm-dev nlohmann-json3-dev librecast-dev libbullet-dev libsqlite3-dev
  libcli11-dev libstb-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 xvfb xauth sqlite3 dpkg-dev
  xdotool  # the level editor's window test clicks and types into a real window
  file  # cpack's Debian package step reads the binaries' dependencies with it
  help2man  # the manual page, made from --help
  lintian  # the package test checks the .deb against Debian's policy
  python3  # tools/bench/bench_doc.py, which writes the benchmark tables into docs/benchmarks.md, and its test
)

# The web build's (./play --web, ./test --web) on top: Debian's emscripten toolchain, Bullet's
# documented sources, GoogleTest's sources, and Chromium for the browser test (docs/web.md).
SKYHAND_WEB_PACKAGES=(emscripten binaryen libbullet-doc googletest python3 fonts-dejavu-core)
SKYHAND_BROWSER_PACKAGES=(chromium)

skyhand_log() { printf '[skyhand] %s\n' "$*" >&2; }

# The job count for building and testing: -j N of ./play and ./test, else every processor.
SKYHAND_JOBS=${SKYHAND_JOBS:-$(nproc)}
skyhand_check_jobs() {
  case "$SKYHAND_JOBS" in
    ''|*[!0-9]*|0) skyhand_log "-j needs a job count from 1 up, got '$SKYHAND_JOBS'"; exit 2 ;;
  esac
}

# Installs every package of SKYHAND_PACKAGES (plus any given) that dpkg does not report installed.
skyhand_install_packages() {
  local missing=() pkg
  for pkg in "${SKYHAND_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  skyhand_log "installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { skyhand_log "need root or sudo to install packages"; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# skyhand_build <preset> [extra cmake -D args...]
skyhand_build() {
  local preset=$1; shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$SKYHAND_JOBS"
}

# Fails, naming the files and the command that fixes them, when clang-format 14 with the
# repository's .clang-format would change a tracked .h or .cpp file. Other versions format a little
# differently, so they only get a note.
skyhand_check_format() {
  if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    skyhand_log "not a git checkout: formatting not checked"
    return 0
  fi
  local version
  version=$(clang-format --version 2>/dev/null | grep -oE 'version [0-9]+' | grep -oE '[0-9]+')
  if [ "$version" != 14 ]; then
    skyhand_log "clang-format ${version:-(none)} is not version 14: formatting not checked"
    return 0
  fi
  local files=() bad=()
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
  local existing=() f
  for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
  mapfile -t bad < <(printf '%s\0' "${existing[@]}" | xargs -0 -n 50 -P 4 clang-format --dry-run --Werror 2>&1 \
    | grep -oE '^[^:]+\.(h|cpp):[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u)
  if [ ${#bad[@]} -gt 0 ]; then
    {
      echo "clang-format disagrees with ${#bad[@]} file(s):"
      printf '  %s\n' "${bad[@]}"
      echo "format them with:"
      echo "  clang-format -i ${bad[*]}"
      echo "(docs/conventions.md, Formatting)"
    } >&2
    return 1
  fi
}

# The web build's tools: its packages, and Node.js with npm (Debian's, unless the machine has its own).
skyhand_web_setup() {
  skyhand_install_packages "${SKYHAND_WEB_PACKAGES[@]}" "$@"
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    skyhand_install_packages nodejs npm
  fi
  # emcc runs JavaScript tools from Debian's node modules, which Node.js does not search itself.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

# skyhand_web_build [targets...]: configures the web preset (build/web) and builds.
skyhand_web_build() {
  cmake --preset web >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build --preset web -j "$SKYHAND_JOBS" "${targets[@]}"
}
