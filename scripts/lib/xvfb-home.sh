# Sourced by the scripts that use the programs as a user would: a fresh temporary home with its
# XDG folders and public data tree, the learner 山田 太郎 registered in it, the programs started
# under Xvfb. Nothing here touches the real user's settings or folders.

XVFB_HOME_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")

# fresh_home [--bare] [PARENT]: makes a temporary folder (in PARENT, default the system's) with
# home/, run/ (mode 700), config/Tessel/ and public/Tessel/Lexfolio/Data/ and prints its path.
# --bare makes config/ and public/ empty, as on a machine the programs never ran on.
fresh_home() {
  local bare=0 tmp
  if [ "${1:-}" = --bare ]; then bare=1; shift; fi
  if [ -n "${1:-}" ]; then tmp=$(mktemp -d "$1/home.XXXXXX"); else tmp=$(mktemp -d); fi
  if [ "$bare" = 1 ]; then
    mkdir -p "$tmp/public" "$tmp/config" "$tmp/run" "$tmp/home"
  else
    mkdir -p "$tmp/public/Tessel/Lexfolio/Data" "$tmp/config/Tessel" "$tmp/run" "$tmp/home"
  fi
  chmod 700 "$tmp/run"
  echo "$tmp"
}

# register_taro HOME_DIR [LOOK]: 山田 太郎's profile file (code page 932, CR LF) and the study
# program's settings that make him the last learner, with the application look LOOK if given.
register_taro() {
  local tmp=$1 look=${2:-}
  printf 'Name_First:太郎\r\nName_Middle:\r\nName_Last:山田\r\nSchool:南高校\r\nGrade:1\r\nClass:A\r\n' \
    | iconv -f UTF-8 -t CP932 > "$tmp/public/Tessel/Lexfolio/Data/太郎_山田.ini"
  printf '[User]\nLastUserName=太郎_山田\n' > "$tmp/config/Tessel/Lexfolio.conf"
  if [ -n "$look" ]; then
    printf '\n[Workspace]\nApplicationLook=%s\n' "$look" >> "$tmp/config/Tessel/Lexfolio.conf"
  fi
}

# register_ann HOME_DIR: Ann Lee's profile file (ASCII, CR LF), with no settings yet.
register_ann() {
  printf 'Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee\r\nSchool:\r\nGrade:\r\nClass:\r\n' \
    > "$1/public/Tessel/Lexfolio/Data/Ann_Lee.ini"
}

# with_home HOME_DIR COMMAND...: runs COMMAND with HOME, the XDG folders and the public data tree
# in HOME_DIR.
with_home() {
  local tmp=$1
  shift
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/data XDG_CACHE_HOME=$tmp/home/cache \
    XDG_RUNTIME_DIR=$tmp/run TESSEL_PUBLIC_DOCUMENTS=$tmp/public "$@"
}

# export_home HOME_DIR: the same for the rest of the calling script.
export_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/home/data XDG_CACHE_HOME=$1/home/cache \
    XDG_RUNTIME_DIR=$1/run TESSEL_PUBLIC_DOCUMENTS=$1/public
}

# on_xvfb [--size WxH] COMMAND...: runs COMMAND on a display of its own (default 1280x800) at
# 96 dpi. A bash started there reads this file first (BASH_ENV), so that it has the two
# functions below.
on_xvfb() {
  local size=1280x800
  if [ "${1:-}" = --size ]; then size=$2; shift 2; fi
  BASH_ENV=$XVFB_HOME_LIB xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" "$@"
}

# For the shells run under on_xvfb:
#
# start_program BUILD NAME TITLE [ARGS...]: starts BUILD/bin/NAME from its folder, ended when the
# calling shell ends, and waits for its window titled TITLE; sets pid and win.
start_program() {
  local build=$1 name=$2 title=$3
  shift 3
  cd "$build/bin"
  "./$name" "$@" &
  pid=$!
  # shellcheck disable=SC2064
  trap "kill $pid 2>/dev/null || true" EXIT
  win=$(xdotool search --sync --onlyvisible --name "$title" | head -n1)
  sleep 1.5
}

# focus_window: gives win the focus (there is no window manager to do it).
focus_window() {
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
}
