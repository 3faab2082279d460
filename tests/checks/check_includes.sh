#!/bin/sh
# Checks the #include lines of the program's sources; lists every line that
# breaks the rule as "file:line: text" and exits 1 when there is one.
#
#   check_includes.sh layers SRC FOLDER=BELOW,BELOW ... 
#       A file of a folder of SRC includes headers of its own folder and of the
#       folders given below it, and of no other folder of SRC: nothing of a
#       layer above its own, nor beside it. Every folder of SRC must be given,
#       and none may be below itself (the layers would go round in a circle).
#   check_includes.sh platform SRC
#       No file outside SRC/framework includes a header of the operating system
#       or the window system (POSIX files, threads and processes, X11, xcb, Qt's
#       platform plugins): what the program needs of them, the framework gives.
set -u
mode=$1
src=${2%/}
shift 2

# Lines that include something, as "file:line:text", below the folders given.
includes() {
    grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' --include='*.inc' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$@"
}

status=0
case $mode in
layers)
    folders=""
    for path in "$src"/*/; do
        folders="$folders $(basename "$path")"
    done
    for folder in $folders; do
        below=""
        given=no
        for layer in "$@"; do
            case $layer in
            "$folder="*) below=${layer#*=}; given=yes ;;
            esac
        done
        if [ $given = no ]; then
            echo "$src/$folder: a folder of no layer: give its library's place among the others"
            status=1
            continue
        fi
        case ",$below," in
        *",$folder,"*)
            echo "$src/$folder: its library links itself through others: the layers go round in a circle"
            status=1 ;;
        esac
        # The folder each include names first (after any "../"), when that is
        # a folder of src, and not one the file may include.
        offending=$(includes "$src/$folder" | awk -v folders=" $folders " -v allowed=",$folder,$below," '
            {
                text = $0
                sub(/^[^:]*:[0-9]+:/, "", text)
                name = text
                sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", name)
                while (substr(name, 1, 3) == "../") name = substr(name, 4)
                slash = index(name, "/")
                if (slash == 0) next
                first = substr(name, 1, slash - 1)
                if (index(folders, " " first " ") == 0) next
                if (index(allowed, "," first ",") == 0) print
            }')
        if [ -n "$offending" ]; then
            echo "$src/$folder may include only its own headers and those of: ${below:-(nothing else)}"
            echo "$offending"
            status=1
        fi
    done
    ;;
platform)
    offending=$(includes "$src" | grep -v "^$src/framework/" | grep -E \
        '#[[:space:]]*include[[:space:]]*[<"](unistd|fcntl|dirent|pthread|sched|poll|signal|termios|dlfcn|spawn|pwd|grp|semaphore|syslog|utime|wait|mqueue|glob|ftw|libgen|netdb|ifaddrs|aio|langinfo|iconv|ucontext|execinfo)\.h[>"]|#[[:space:]]*include[[:space:]]*[<"](sys|xcb|X11|linux|netinet|arpa|net|qpa|QtGui/qpa)/')
    if [ -n "$offending" ]; then
        echo "Headers of the operating system or the window system outside $src/framework:"
        echo "$offending"
        status=1
    fi
    ;;
*)
    echo "usage: check_includes.sh layers SRC FOLDER=BELOW,... ... | platform SRC"
    exit 2 ;;
esac
exit $status
