#!/usr/bin/env bash
# bash check_bash_completion.sh PREFIX COMPLETION_DIR
# The installed bash completion of tarvinex-cli, loaded as bash-completion loads it and called
# the way bash calls it when Tab is pressed: COMP_LINE, COMP_POINT, COMP_WORDS and COMP_CWORD
# set for the line, the completion function run, COMPREPLY read.
set -u
prefix=$1
completion=$prefix/$2/tarvinex-cli
cli=$prefix/bin/tarvinex-cli

framework=/usr/share/bash-completion/bash_completion
if [ ! -f "$framework" ]; then
    echo "SKIPPED: bash-completion is not installed (Debian package bash-completion;" \
        "scripts/install-deps.sh installs it)"
    exit 0
fi
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion" || { echo "cannot load $completion"; exit 1; }

failures=0
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'

# Completes a line with the cursor at its end. Bash makes words at blanks and at the word
# break characters, which stand as words of their own ("a=b" is "a", "=", "b").
complete_line() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    local spaced=${line//=/ = }
    read -ra COMP_WORDS <<<"$spaced"
    if [[ $line == *' ' ]]; then
        COMP_WORDS+=("")
    fi
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tarvinex_cli tarvinex-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
        2>/dev/null
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    got=${got% }
}

# expect LINE WORDS...: the completions are exactly WORDS.
expect() {
    local line=$1
    shift
    complete_line "$line"
    local want
    want=$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')
    want=${want% }
    if [[ $got != "$want" ]]; then
        echo "FAILED: '$line' completes to '$got', not '$want'"
        failures=$((failures + 1))
    fi
}

# offers LINE WORDS...: the completions include each of WORDS; lacks: include none of them.
offers() {
    local line=$1 word
    shift
    complete_line "$line"
    for word in "$@"; do
        if [[ " $got " != *" $word "* ]]; then
            echo "FAILED: '$line' does not offer $word (it offers '$got')"
            failures=$((failures + 1))
        fi
    done
}
lacks() {
    local line=$1 word
    shift
    complete_line "$line"
    for word in "$@"; do
        if [[ " $got " == *" $word "* ]]; then
            echo "FAILED: '$line' offers $word"
            failures=$((failures + 1))
        fi
    done
}

# Commands, their options and the values of options.
offers "tarvinex-cli " generate save-settings script item options publish check --help --version
lacks "tarvinex-cli " decode compose --tree
expect "tarvinex-cli sa" save-settings
expect "tarvinex-cli item " compose decode
expect "tarvinex-cli item d" decode
offers "tarvinex-cli generate --" --tree --set --defaults --stored --lang --items-only --menu-file
lacks "tarvinex-cli generate --" --label1 --help --level
offers "tarvinex-cli save-settings --" --set --pre --params --post
lacks "tarvinex-cli save-settings --" --tree --lang
offers "tarvinex-cli publish site --" --dry-run --diff --name --tree --set --params --lang --sitemap
lacks "tarvinex-cli publish site --" --pre --post --items-only --menu-file
offers "tarvinex-cli check site --" --tree --set --lang --defaults --stored
lacks "tarvinex-cli check site --" --dry-run --sitemap --pre --params --name
expect "tarvinex-cli publish site --sitemap " ""
expect "tarvinex-cli item compose --image-m" --image-mode
expect "tarvinex-cli item compose --image-mode " file none path this
expect "tarvinex-cli generate --lang " 1 2
expect "tarvinex-cli item compose --label1 " ""
expect "tarvinex-cli bogus --" ""

# --set: every name the tool lists, each followed by "="; 1 or 0 for a check box; the
# remembered tree file for save-settings alone.
mapfile -t listed < <("$cli" options | awk '$1 != "MRUTreeFile" { print $1 "=" } $3 == "also" { print $4 "=" }')
if [ ${#listed[@]} -lt 10 ]; then
    echo "FAILED: tarvinex-cli options lists ${#listed[@]} names"
    failures=$((failures + 1))
fi
expect "tarvinex-cli generate --set " "${listed[@]}"
mapfile -t bg < <(printf '%s\n' "${listed[@]}" | grep '^Bg')
expect "tarvinex-cli generate --set Bg" "${bg[@]}"
expect "tarvinex-cli generate --set NoNagM" NoNagMode=
expect "tarvinex-cli generate --set MRU" ""
expect "tarvinex-cli save-settings --set MRU" MRUTreeFile=
expect "tarvinex-cli generate --set isVertical=" 0 1
expect "tarvinex-cli save-settings --stored --set NoNag=1 --set UseArrows=" 0 1
expect "tarvinex-cli generate --set BgColor=" ""

# File and folder names where the help says FILE or DIR.
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvinex-completion.XXXXXX")
trap 'rm -rf "$dir"' EXIT
touch "$dir/menu.txt" "$dir/more.txt" "$dir/other.txt"
mkdir "$dir/mine"
expect "tarvinex-cli generate --tree $dir/me" "$dir/menu.txt"
expect "tarvinex-cli generate --defaults -o $dir/o" "$dir/other.txt"
expect "tarvinex-cli script -o $dir/m" "$dir/mine"
expect "tarvinex-cli publish $dir/m" "$dir/mine"
expect "tarvinex-cli publish $dir/mine --set isVertical=" 0 1
expect "tarvinex-cli check $dir/m" "$dir/mine"
expect "tarvinex-cli check $dir/mine --lang " 1 2
expect "tarvinex-cli save-settings --pre $dir/mo" "$dir/more.txt"
expect "tarvinex-cli save-settings --set MRUTreeFile=$dir/me" "$dir/menu.txt"
# A command whose usage line has it take a FILE besides its options.
while read -r words; do
    expect "tarvinex-cli $words $dir/me" "$dir/menu.txt"
done < <("$cli" --help | sed -n -E 's/^(Usage|  or): +tarvinex-cli (([a-z-]+ )+)FILE( .*)?$/\2/p')

if [ "$failures" -ne 0 ]; then
    echo "$failures completions are wrong ($completion)"
    exit 1
fi
echo "bash completion of tarvinex-cli: as expected ($completion)"
