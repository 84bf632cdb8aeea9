# The one installer of scripts/test and scripts/demo: installs the Debian packages
# of scripts/packages.txt that are missing (with sudo when not run as root),
# saying which. `install_missing_packages demo` takes only those the demo needs
# (marked `demo` in the list).

install_missing_packages() { # [demo]
  local only=${1-} package use missing=()
  while read -r package use; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    [[ -n "$only" && "$use" != "$only" ]] && continue
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done <"$(dirname "${BASH_SOURCE[0]}")/../packages.txt"
  ((${#missing[@]})) || return 0
  echo "installing: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "these Debian packages are missing; install them as root: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}
