#!/usr/bin/env bash
# bash check_package.sh BUILD_DIR SOURCE_DIR VERSION WORK_DIR GUI(ON|OFF) COMPLETION_DIR
# (COMPLETION_DIR: the completion's folder relative to the installation prefix, /usr here)
# Builds the Debian package of the build folder with CPack, as scripts/package.sh does for the
# release build, and checks it: the control fields, the file list with owners and modes,
# lintian, and the packaged tarvinex-cli run from the unpacked package.
set -u
build=$1 source=$2 version=$3 work=$4 gui=$5 completion_dir=$6

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "cpack failed"
    exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/tarvinex_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
    ls "$work"
    echo "cpack made no $(basename "$deb")"
    exit 1
fi

# Control fields: the project's version, dependencies found from the programs' libraries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvinex ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
for name in Maintainer Section Priority Description Homepage; do
    [ -n "$(field "$name")" ] || fail "no $name field"
done
depends=$(field Depends)
wanted=(libc6 libstdc++6)
if [ "$gui" = ON ]; then
    # The browser's helper process comes with libqt6webenginecore6-bin, which the programs do
    # not link; Debian's Qt makes it part of the library's dependency.
    wanted+=(libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6-bin)
fi
for package in "${wanted[@]}"; do
    [[ ", $depends," == *", $package "[\(,]* || ", $depends," == *", $package,"* ]] ||
        fail "Depends has no $package: $depends"
done

# The file list: exactly these files, owned by root, programs 0755 and the rest 0644, folders
# 0755.
expected=(
    usr/bin/tarvinex-cli
    usr/share/man/man1/tarvinex-cli.1.gz
    "usr/$completion_dir/tarvinex-cli"
    usr/share/doc/tarvinex/copyright
    usr/share/doc/tarvinex/changelog.gz
    usr/share/lintian/overrides/tarvinex
)
if [ "$gui" = ON ]; then
    expected+=(
        usr/bin/tarvinex
        usr/share/man/man1/tarvinex.1.gz
        usr/share/applications/com.kelvaro.Tarvinex.desktop
        usr/share/icons/hicolor/scalable/apps/com.kelvaro.Tarvinex.svg
        usr/share/metainfo/com.kelvaro.Tarvinex.metainfo.xml
    )
fi
for help in "$source"/helpfiles/*; do
    expected+=("usr/share/tarvinex/helpfiles/$(basename "$help")")
done
if command -v pkg-config >/dev/null && pkg-config --exists bash-completion; then
    want=$(pkg-config --variable=completionsdir bash-completion)
    [ "/usr/$completion_dir" = "$want" ] ||
        fail "the completion goes to /usr/$completion_dir, bash-completion looks in $want"
fi
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
want_files=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$files" != "$want_files" ]; then
    fail "the files differ from the expected list (< package, > expected):"
    diff <(echo "$files") <(echo "$want_files")
fi
while read -r mode owner _ _ _ path _; do
    path=${path#./}
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
    case $mode in
    d*) [ "$mode" = drwxr-xr-x ] || fail "folder $path has mode $mode" ;;
    -*)
        if [[ $path == usr/bin/* ]]; then
            [ "$mode" = -rwxr-xr-x ] || fail "program $path has mode $mode"
        else
            [ "$mode" = -rw-r--r-- ] || fail "$path has mode $mode"
        fi
        ;;
    *) fail "$path is neither a file nor a folder ($mode)" ;;
    esac
done <<<"$listing"

# lintian: no error and no warning that the package's overrides do not explain.
if command -v lintian >/dev/null; then
    if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
        cat "$work/lintian.log"
        fail "lintian reports errors or warnings"
    fi
    cat "$work/lintian.log"
else
    lintian_missing=1
fi

# The packaged programs, run from the unpacked package.
root=$work/root
dpkg-deb -x "$deb" "$root"
out=$("$root/usr/bin/tarvinex-cli" --version)
[ "$out" = "tarvinex-cli $version" ] || fail "packaged tarvinex-cli --version says '$out'"
if [ "$gui" = ON ]; then
    out=$(QT_QPA_PLATFORM=xcb DISPLAY='' "$root/usr/bin/tarvinex" --version)
    [ "$out" = "tarvinex $version" ] || fail "packaged tarvinex --version says '$out'"
fi
home=$work/home
mkdir -p "$home"
printf 'Home[Start],index.htm\r\nProducts[Produkte],products.htm\r\n\tTools[Werkzeuge],tools.htm\r\n' \
    >"$home/menu.txt"
if HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    "$root/usr/bin/tarvinex-cli" generate --defaults --tree "$home/menu.txt" \
    --set isVertical=1 -o "$home/menu.htm"; then
    page=$(cat "$home/menu.htm")
    for want in '<applet code="apPopupMenu"' '"isHorizontal" value="false"' \
        '{Home,index.htm}' '{|Tools,tools.htm}' '</applet>'; do
        [[ $page == *"$want"* ]] || fail "the generated page has no $want"
    done
else
    fail "packaged tarvinex-cli generate failed"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures checks of $(basename "$deb") failed"
    exit 1
fi
if [ "${lintian_missing-}" ]; then
    echo "SKIPPED: lintian is not installed (scripts/install-deps.sh installs it);" \
        "the other checks of $(basename "$deb") passed"
    exit 0
fi
echo "$(basename "$deb"): $(wc -l <<<"$files") files, lintian clean, packaged tarvinex-cli runs"
