# Sourced by the session scripts: the folder of the Wine session that TQ5_SESSION names (empty: the tree's
# main session).
#   wine_state BUILD_DIR
wine_state() {
    local name=${TQ5_SESSION:-}
    if [ -z "$name" ]; then
        echo "$1/wine"
    elif [[ $name =~ ^[A-Za-z0-9_-]+$ ]]; then
        echo "$1/wine/sessions/$name"
    else
        echo "wine-session: the session name \"$name\" is not letters, digits, '-' and '_'" >&2
        return 1
    fi
}
