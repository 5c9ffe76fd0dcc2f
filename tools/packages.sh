# What the program and its tests need on Debian 12; sourced by test.sh and
# run.sh, which call install_missing_packages.
PACKAGES=(g++ lld cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libtinyxml-dev libexpat1-dev libmng-dev libjpeg-dev libjpeg62-turbo-dev libssl-dev zlib1g-dev
  libgtk-3-dev libcairo2-dev
  libjpeg-turbo-progs libturbojpeg0-dev libpng-dev lame
  libmpg123-dev xvfb xauth locales-all ccache libxml2-utils xdotool python3
  fonts-liberation fonts-dejavu-core xclip unzip imagemagick libmagickcore-6.q16-dev x11-utils libdiscid-dev libgif-dev giflib-tools
  libtiff-dev
  fuse3 libfuse3-dev
  libcdio-utils cd-discid x11-apps poppler-utils ghostscript openssl desktop-file-utils xdg-utils
  ca-certificates openbox)
install_missing_packages() {
local missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # One apt at a time on a shared machine.
  flock /tmp/apt.lock apt-get update -qq
  flock /tmp/apt.lock apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
}
