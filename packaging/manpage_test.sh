#!/bin/sh
# manpage_test.sh SOURCE_DIR
# The man page against the parsers: every option and profile command that app/CommandLine.cpp and
# app/ProfileCommands.cpp accept is documented, every option the page documents is accepted, and man
# formats the page without a warning.
set -u
src=$1
page=$src/packaging/desk-raid.6
fail=0
problem() { echo "manpage_test: $*" >&2; fail=1; }

[ -f "$page" ] || { echo "manpage_test: no $page" >&2; exit 1; }
# The page as words, roff's escaped hyphens made plain, and its entries: the lines after .TP that head
# an option's or a command's paragraph.
text=$(sed 's/\\-/-/g' "$page")
entries=$(printf '%s\n' "$text" | sed -n '/^\.TP/{n;p;}')

# Options are what the parsers compare an argument with; profile commands what they compare the
# command with.
options=$(cat "$src/app/CommandLine.cpp" "$src/app/ProfileCommands.cpp" |
    grep -oE '\ba == "-[^"]+"' | sed 's/^a == "//; s/"$//' | sort -u)
commands=$(grep -oE 'command [!=]= "[a-z]+"' "$src/app/ProfileCommands.cpp" | sed 's/^.*"\(.*\)"$/\1/' | sort -u)
[ -n "$options" ] || problem "found no options in the parsers; has their form changed?"
[ "$(echo "$commands" | wc -w)" -ge 4 ] || problem "found only '$commands' as profile commands"

for o in $options; do
    printf '%s\n' "$entries" | grep -qE -- "(^|[^a-z-])$o([^a-z-]|\$)" || problem "option $o has no entry in the man page"
done
for c in $commands; do
    printf '%s\n' "$entries" | grep -qE "^\.(B|BR|BI) $c( |\$)" || problem "profile command '$c' has no entry in the man page"
done
# The --help synopsis of the profile tool names every command too.
synopsis=$(grep -oE 'profile show\|[^"]*' "$src/app/CommandLine.cpp" | tr '|' ' ')
for c in $commands; do
    printf '%s\n' "$synopsis" | grep -qw -- "$c" || problem "profile command '$c' is missing from the synopsis of Usage() in app/CommandLine.cpp"
done
for o in $(printf '%s\n' "$text" | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u); do
    printf '%s\n' "$options" | grep -qxF -- "$o" || problem "the man page documents $o, which no parser accepts"
done

if command -v man >/dev/null 2>&1; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || problem "man warns: $warnings"
else
    echo "manpage_test: man is not installed; the page's formatting was not checked"
fi
exit $fail
