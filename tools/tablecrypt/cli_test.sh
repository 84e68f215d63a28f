#!/bin/sh
# The tablecrypt command line: round trips through files and pipes, exit codes, and the table check on a
# small data folder built here. Usage: cli_test.sh path/to/tablecrypt
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect CODE WHAT COMMAND...: runs COMMAND with its output in $work/out and $work/err.
expect() {
    want=$1
    what=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne "$want" ]; then
        fail "$what: exit $got, expected $want"
        sed 's/^/    /' "$work/out" "$work/err"
    fi
}

# expect_output FRAGMENT WHAT: the last command's stdout or stderr contains FRAGMENT.
expect_output() {
    if ! grep -qF -- "$1" "$work/out" "$work/err"; then
        fail "$2: output lacks '$1'"
        sed 's/^/    /' "$work/out" "$work/err"
    fi
}

# Passwords of this test only, so it does not depend on the shipped settings.
export DESKRAID_TABLE_PASSWORD='cli-test-table-password'
export DESKRAID_PREFS_PASSWORD='cli-test-prefs-password'

# ---- encrypt and decrypt
printf 'Index|Kor|Eng|Jpn\r\nkey_one|가나다|one|いち\nkey_two|라|two|に\n' >"$work/plain.txt"

expect 0 "encrypt file to file" "$tool" encrypt --key table "$work/plain.txt" "$work/enc.txt"
expect 0 "decrypt file to file" "$tool" decrypt --key table "$work/enc.txt" "$work/dec.txt"
cmp -s "$work/plain.txt" "$work/dec.txt" || fail "file round trip changed the text"

"$tool" encrypt --key=prefs <"$work/plain.txt" >"$work/enc-prefs.txt" || fail "encrypt stdin to stdout"
cmp -s "$work/enc.txt" "$work/enc-prefs.txt" && fail "the two passwords gave the same cipher text"
# A line break after the cipher text (editors, echo) is not part of it.
{ cat "$work/enc-prefs.txt"; echo; } | "$tool" decrypt --key prefs - - >"$work/dec-prefs.txt" ||
    fail "decrypt stdin to stdout"
cmp -s "$work/plain.txt" "$work/dec-prefs.txt" || fail "pipe round trip changed the text"

expect 1 "decrypt with the other password" "$tool" decrypt --key prefs "$work/enc.txt"
expect_output "does not decrypt" "decrypt with the other password"
printf 'this is not base64!' >"$work/garbage.txt"
expect 1 "decrypt garbage" "$tool" decrypt --key table "$work/garbage.txt" "$work/never.txt"
[ -e "$work/never.txt" ] && fail "a failed decrypt wrote its output file"
expect 1 "missing input file" "$tool" encrypt --key table "$work/no-such-file.txt"
expect_output "no-such-file.txt" "missing input file"

# --check writes nothing and fails, naming the output, when the output is not what would be written.
expect 0 "check of a fresh table" "$tool" encrypt --check --key table "$work/plain.txt" "$work/enc.txt"
cp "$work/enc.txt" "$work/enc-before.txt"
printf 'Index|Kor|Eng|Jpn\nkey_one|x|changed|y\n' >"$work/plain-changed.txt"
expect 1 "check of a stale table" "$tool" encrypt --check --key table "$work/plain-changed.txt" "$work/enc.txt"
expect_output "$work/enc.txt is stale" "check of a stale table"
cmp -s "$work/enc.txt" "$work/enc-before.txt" || fail "--check wrote its output file"
expect 1 "check of a missing output" "$tool" encrypt --check --key table "$work/plain.txt" "$work/none.txt"
expect_output "is missing" "check of a missing output"
[ -e "$work/none.txt" ] && fail "--check made its missing output file"
expect 0 "check of a decryption" "$tool" decrypt --check --key table "$work/enc.txt" "$work/dec.txt"

# ---- usage errors
expect 2 "no command" "$tool"
expect 2 "unknown command" "$tool" scramble
expect 2 "missing --key" "$tool" encrypt "$work/plain.txt"
expect 2 "--key without value" "$tool" decrypt --key
expect 2 "unknown key" "$tool" encrypt --key profile "$work/plain.txt"
expect 2 "too many files" "$tool" encrypt --key table a b c
expect 2 "unknown option" "$tool" decrypt --key table --verbose
expect 2 "check of two folders" "$tool" check "$work" "$work"
expect 2 "check of a file" "$tool" check "$work/plain.txt"
expect 2 "--check to standard output" "$tool" encrypt --check --key table "$work/plain.txt"
expect 2 "check of a folder not named Data" "$tool" check "$work"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a usage error is one line"

# ---- check
src="$work/tables"
data="$work/assets/Data"
mkdir -p "$src" "$data"
{
    echo 'Index|Kor|Eng|Jpn'
    for key in $("$tool" keys) text_char_1 text_stage_1 text_skill_1 text_skill_desc_1 text_item_1 \
        text_item_desc_1 text_shop_1 text_shop_desc_1; do
        printf '%s|k\\n2|e|j\n' "$key"
    done
} >"$src/TextData.txt"
{
    echo 'Index|StringIndex|Name|BuyType|Price|PrefabName|Portait|Icon'
    echo '1|CHAR_A|text_char_1|Default|0|CharA|PortraitA|IconA'
} >"$src/CharData.txt"
{
    echo 'Index|StringIndex|Name|DeskSlot|PlayerSpeed|ProjectileSpeed|EnemySpeed|EnemyPath|EnemyWaitPercent|EnemyTiredPercent|RoamingNPC|TimeLimit|Qualify|SalaryEmployee|SalaryDeputy|SalaryChief|IsReview|EventType'
    echo '1|STAGE_01|text_stage_1|DeskSlot01|3.5|3.0|2.0|None|40|30|None|90|750000|200000|300000|500000|False|None'
} >"$src/StageData.txt"
{
    echo 'Index|StringIndex|Name|Description|SkillGroup|SkillType|Level|UnlockStage|Duration|Value|LimitCount|PrefabName|Icon|IconButton'
    echo '1|SKILL_A|text_skill_1|text_skill_desc_1|Trap|Banana|1|1|0|0|2|SkillBanana|IconA|ButtonA'
} >"$src/SkillData.txt"
{
    echo 'Index|StringIndex|Name|Description|SkillGroup|SkillType|BuyType|Price|Icon'
    echo '1|ITEM_NO_AD|text_item_1|text_item_desc_1|None|None|Gem|300|IconA'
} >"$src/ItemData.txt"
{
    echo 'Index|StringIndex|Name|Description|ProductKey|Price|ItemType|BuyType|Value|Icon'
    echo '1|SHOP_A|text_shop_1|text_shop_desc_1|product_a|100|Gem|GameMoney|10|IconA'
} >"$src/ShopData.txt"
{
    echo 'Index|StringIndex|AchievementType|Value|ServiceID'
    echo '1|ACH_A|ACHIEVEMENT_STAGE_CLEAR|1|service_a'
} >"$src/AchievementData.txt"

encrypt_all() {
    for f in "$src"/*.txt; do
        "$tool" encrypt --key table "$f" "$data/$(basename "$f")" || fail "encrypt $f"
    done
}

encrypt_all
expect 0 "check of a good folder" "$tool" check "$data"
for table in TextData CharData StageData SkillData ItemData ShopData AchievementData; do
    expect_output "Data/$table: " "check lists $table"
done
expect_output "Data/StageData: 1 records" "check counts records"
expect 0 "check of the plain sources" "$tool" check --plain "$src"

# A row the game would drop fails the check and shows the game's error line.
echo '2|STAGE_02|text_stage_1|DeskSlot01|3.5|3.0|2.0|None|40|30|None|90|750000|200000|300000|500000|False|revenge' \
    >>"$src/StageData.txt"
encrypt_all
expect 1 "check with a bad row" "$tool" check "$data"
expect_output "StageData DataError Index=2, Count=18, Value=" "check with a bad row"
expect_output "line 3" "check names the line"
expect 1 "check --plain with a bad row" "$tool" check --plain "$src"
expect_output "StageData DataError Index=2" "check --plain with a bad row"

# A text key without a row.
sed -i '$d' "$src/StageData.txt"
grep -v '^text_item_desc_1|' "$src/TextData.txt" >"$work/t" && mv "$work/t" "$src/TextData.txt"
grep -v '^text_ui_btn_ok|' "$src/TextData.txt" >"$work/t" && mv "$work/t" "$src/TextData.txt"
encrypt_all
expect 1 "check with missing text keys" "$tool" check "$data"
expect_output 'no row for text key "text_item_desc_1" (ItemData Index 1, Description)' "missing table key"
expect_output 'no row for text key "text_ui_btn_ok" (used by the code)' "missing code key"

# A missing table fails, unless allowed; an undecryptable one always fails.
rm "$data/ShopData.txt" "$src/ShopData.txt"
"$tool" keys | sed 's/$/|k|e|j/' | { echo 'Index|Kor|Eng|Jpn'; cat; echo 'text_char_1|k|e|j'; echo 'text_stage_1|k|e|j'; \
    echo 'text_skill_1|k|e|j'; echo 'text_skill_desc_1|k|e|j'; echo 'text_item_1|k|e|j'; \
    echo 'text_item_desc_1|k|e|j'; } >"$src/TextData.txt"
encrypt_all
expect 1 "check with a missing table" "$tool" check "$data"
expect_output "Data/ShopData: missing" "check with a missing table"
expect 0 "check with a missing table allowed" "$tool" check --allow-missing "$data"
cp "$work/garbage.txt" "$data/CharData.txt"
expect 1 "check with an undecryptable table" "$tool" check --allow-missing "$data"
expect_output "Data/CharData: the table text does not decrypt" "check with an undecryptable table"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "tablecrypt command line: all checks passed"
