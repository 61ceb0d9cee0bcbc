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

# run_ctest ARGS...: ctest with its output kept, so the totals of every run can be summed at the end.
ctest_summaries=$(mktemp)
trap 'rm -f "$ctest_summaries"' EXIT
run_ctest() {
    ctest "$@" | tee -a "$ctest_summaries"
    return "${PIPESTATUS[0]}"
}

total_passed() {
    sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]\+\)$/\1/p' "$ctest_summaries" |
        awk '{ total += $1 } END { print total + 0 }'
}
