# Sourced by the scripts that need a private display for our windows.
# start_virtual_display FOLDER: starts an Xvfb that picks a free display itself, waits until it accepts
# connections, exports DISPLAY and sets virtual_display_pid (the caller stops it); its pipe and log go to FOLDER.
# The display never resets: by default an X server starts afresh whenever its last client leaves, and refuses a
# program that connects meanwhile.
start_virtual_display() {
  local folder=$1 display=""
  mkfifo -m 600 "$folder/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" </dev/null \
    >"$folder/xvfb.log" 2>&1 &
  virtual_display_pid=$!
  read -r -t 60 display <"$folder/display" || true
  if [[ ! "$display" =~ ^[0-9]+$ ]]; then
    echo "$(basename "$0"): the virtual display did not start (Xvfb, package xvfb); its output:" >&2
    cat "$folder/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$display"
}
