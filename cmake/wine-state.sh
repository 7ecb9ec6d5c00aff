# Sourced by the session scripts and the scripts that take a folder.

# The folder of the Wine session that TQ5_SESSION names (empty: the tree's main session).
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

# The absolute path, links resolved, of the folder an argument names; else a one-line error naming it and
# status 2. A script stops on it before it makes or removes anything.
#   build=$(folder_arg "build folder" "$1") || exit 2
folder_arg() {
    local what=$1 dir=${2:-}
    if [ -z "$dir" ]; then
        echo "$(basename "$0"): no $what given (an empty argument)" >&2
        return 2
    fi
    if ! (CDPATH='' cd -- "$dir" 2>/dev/null && pwd -P); then
        echo "$(basename "$0"): no such $what: \"$dir\"" >&2
        return 2
    fi
}
