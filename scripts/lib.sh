# Shared helpers for the scripts in this folder.

step() { printf '\n==== %s ====\n' "$*"; }

# configure DIR [CMAKE ARGS...]: configures a build directory with Ninja once, and again
# only when its arguments change.
configure() {
    local dir=$1; shift
    local stamp="$dir/.marvok-configure-args"
    local args="$*"
    if [ -f "$dir/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$args" ]; then
        return 0
    fi
    cmake -S . -B "$dir" -G Ninja -Wno-dev "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
    printf '%s' "$args" > "$stamp"
}
