# Sourced by the scripts that need a display of their own. start_xvfb starts a virtual X server on
# the first free display number from BINDEX_DISPLAY (default 99) up and waits until it takes
# connections; it sets `display` (":99") and `xvfb` (the server's process, for the caller to end).
start_xvfb() {
    local number=${BINDEX_DISPLAY:-99}
    number=${number#:}
    while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do
        number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [[ -e /tmp/.X11-unix/X$number ]] && break
        sleep 0.1
    done
    display=":$number"
}
