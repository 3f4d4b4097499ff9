#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tsttool and brevoxteacher answer in the locale's language: Polish under a
# Polish locale (their help, their messages, Qt's own words in the option
# lists), English under C, and the language of messages (LC_MESSAGES, LC_ALL)
# rules over LANG.
#   check_tsttool_language.sh TSTTOOL BREVOXTEACHER
set -u
tsttool=$1 teacher=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }
inlocale() { local lang=$1; shift; env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u DISPLAY -u WAYLAND_DISPLAY \
    LANG="$lang" timeout 20 "$@" 2>&1; }
has() { grep -qF -- "$2" <<<"$1" || fail "$3: no \"$2\" in: $(head -5 <<<"$1")"; }
hasnot() { grep -qF -- "$2" <<<"$1" && fail "$3: \"$2\" in: $(head -5 <<<"$1")"; }

# The tool's help, a command's help (with Qt's own "Options:"), a command that
# writes a PDF, and messages of a wrong command line, in both languages.
#   LANG | command | text expected
while IFS='|' read -r lang args want; do
    [ -z "$lang" ] && continue
    read -r -a argv <<<"$args"
    out=$(inlocale "$lang" "$tsttool" "${argv[@]}")
    has "$out" "$want" "LANG=$lang tsttool $args"
done <<'ROWS'
pl_PL.UTF-8|--help|Użycie: tsttool POLECENIE [OPCJE] ARGUMENTY
pl_PL.UTF-8|--help|Pokaż tę pomoc lub pomoc polecenia.
pl_PL.UTF-8|--help|Zgłasza błędy w plikach testów.
pl_PL.UTF-8|check --help|Kod wyjścia:
pl_PL.UTF-8|check --help|Opcje:
pl_PL.UTF-8|print --help|Drukuje test dla uczniów i jego klucze.
pl_PL.UTF-8|frobnicate|nieznane polecenie „frobnicate” (zob. tsttool --help)
pl_PL.UTF-8|--code-page 9999 check x.tst|nieznana strona kodowa „9999”
pl|--help|Użycie: tsttool POLECENIE
C|--help|Usage: tsttool COMMAND [OPTIONS] ARGUMENTS
C|check --help|Exit status:
C|print --help|Print a hand-out and its keys.
C|frobnicate|unknown command "frobnicate" (see tsttool --help)
en_US.UTF-8|--help|Usage: tsttool COMMAND [OPTIONS] ARGUMENTS
de_DE.UTF-8|--help|Usage: tsttool COMMAND [OPTIONS] ARGUMENTS
ROWS

# English stays English: no Polish word in the C locale's help.
hasnot "$(inlocale C "$tsttool" --help)" "Użycie" "LANG=C tsttool --help"
# The language of messages rules over LANG.
out=$(env -u LANGUAGE -u LC_ALL LANG=C LC_MESSAGES=pl_PL.UTF-8 "$tsttool" --help 2>&1)
has "$out" "Użycie: tsttool" "LC_MESSAGES=pl_PL.UTF-8 over LANG=C"
out=$(env -u LANGUAGE LANG=pl_PL.UTF-8 LC_ALL=C "$tsttool" --help 2>&1)
has "$out" "Usage: tsttool" "LC_ALL=C over LANG=pl_PL.UTF-8"

# Counts take the plural form of the language: 1 pytanie, 2 pytania, 5 pytań.
work=$(mktemp -d)
for n in 1 2 5; do
    for i in $(seq "$n"); do printf '::Q%s:: Ile to %s plus %s? {=%s ~0}\n\n' "$i" "$i" "$i" "$((2 * i))"; done >"$work/q$n.gift"
    inlocale C "$tsttool" import --gift "$work/q$n.gift" -o "$work/q$n.tst" >/dev/null
done
has "$(inlocale pl_PL.UTF-8 "$tsttool" check "$work/q1.tst")" "1 pytanie, brak błędów" "check of 1 question"
has "$(inlocale pl_PL.UTF-8 "$tsttool" check "$work/q2.tst")" "2 pytania, brak błędów" "check of 2 questions"
has "$(inlocale pl_PL.UTF-8 "$tsttool" check "$work/q5.tst")" "5 pytań, brak błędów" "check of 5 questions"
has "$(inlocale C "$tsttool" check "$work/q2.tst")" "2 questions, no faults" "check of 2 questions under C"
has "$(inlocale C "$tsttool" check "$work/q1.tst")" "1 question, no faults" "check of 1 question under C"
rm -rf "$work"

# The teacher's window's command line.
out=$(inlocale pl_PL.UTF-8 "$teacher" --help)
has "$out" "Użycie: brevoxteacher [opcje] [TEST.tst]" "LANG=pl_PL.UTF-8 brevoxteacher --help"
has "$out" "Test do otwarcia." "LANG=pl_PL.UTF-8 brevoxteacher --help"
out=$(inlocale pl_PL.UTF-8 "$teacher" --code-page 9999)
has "$out" "nieznana strona kodowa „9999”" "LANG=pl_PL.UTF-8 brevoxteacher --code-page 9999"
out=$(inlocale C "$teacher" --help)
has "$out" "Usage: brevoxteacher [options] [TEST.tst]" "LANG=C brevoxteacher --help"
exit $failed
