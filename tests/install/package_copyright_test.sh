#!/usr/bin/env bash
# The package's copyright file, as Debian's own parser (python3-debian, strict) reads the
# machine-readable format: every file is the Quorvels developers' of 2026 under MIT, and the
# MIT paragraph carries the licence's text, word for word the LICENSE at the top of the tree.
source "$(dirname "$0")/lib.sh"
deb=$(package_file)
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/quorvels/copyright >"$WORK/copyright" ||
  fail "the package has no usr/share/doc/quorvels/copyright"

# Debian's python3, whose modules python3-debian adds (not another python3 first on PATH).
/usr/bin/python3 - "$WORK/copyright" "$SOURCE_DIR/LICENSE" <<'PY' || fail "the copyright file is not what it should be"
import sys
from debian import copyright

try:
    with open(sys.argv[1], encoding='utf-8') as f:
        parsed = copyright.Copyright(f, strict=True)
except (copyright.Error, ValueError) as error:
    print('copyright: not a machine-readable copyright file:', str(error).split('\n')[0],
          file=sys.stderr)
    sys.exit(1)
problems = []
if parsed.header.upstream_name != 'Quorvels':
    problems.append(f'Upstream-Name is {parsed.header.upstream_name!r}')
files = list(parsed.all_files_paragraphs())
summary = [(p.files, p.copyright, p.license.synopsis) for p in files]
if summary != [(('*',), '2026 the Quorvels developers', 'MIT')]:
    problems.append(f'Files paragraphs: {summary}')
licences = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
with open(sys.argv[2], encoding='utf-8') as f:
    lines = f.read().split('\n')
# LICENSE: the title, a blank, the copyright line, a blank, then the text.
if lines[:3] != ['MIT License', '', 'Copyright (c) 2026 the Quorvels developers']:
    problems.append(f'LICENSE opens with {lines[:3]}')
want = '\n'.join(lines[4:]).strip()
if set(licences) != {'MIT'}:
    problems.append(f'licence paragraphs: {sorted(licences)}')
elif licences['MIT'].strip() != want:
    problems.append('the MIT paragraph is not the text of LICENSE')
for problem in problems:
    print('copyright:', problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
note "the copyright file parses (strict DEP-5): Files * are 2026 the Quorvels developers', MIT, with LICENSE's text"
