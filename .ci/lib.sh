# Shared by .ci/run and its stages: headings in the log and installing Debian packages.

# Prints a heading that stands out in the CI log.
heading() {
  printf '\n==== %s ====\n' "$*"
}

# Installs the named Debian packages that are not installed yet.
need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "${CI_APT_UPDATED:-}" ]; then
    apt-get update -q
    # Exported, so that the stages, each a process of its own, update only once.
    export CI_APT_UPDATED=1
  fi
  apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}
