# Sourced: snapshot FOLDER prints every name below the folder with what the user set on it, sorted: a link and
# where it leads, a folder and its mode and owner, a file with its mode, owner, number of names and the digest of its
# bytes. Two snapshots that are equal show a folder that nothing changed.
snapshot() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r name; do
    if [[ -L $name ]]; then
      echo "$name link $(readlink "$name")"
    elif [[ -d $name ]]; then
      echo "$name folder $(stat -c '%a %U' "$name")"
    else
      echo "$name file $(stat -c '%a %U %h' "$name") $(md5sum <"$name" | cut -d' ' -f1)"
    fi
  done)
}
