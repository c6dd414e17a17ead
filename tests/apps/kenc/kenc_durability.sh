#!/usr/bin/env bash
# What kenc leaves behind when it is killed, when the database is damaged or
# read-only, and when the disk is full.
#   kenc_durability.sh PATH_TO_KENC
set -u
kenc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# In memory where possible: every compaction step syncs the file.
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/kenc_checks.sh"
cd "$work" || exit 1

# The analysed files of a database, one "FILE: name" line each.
records() { "$kenc" -kdb dump "$1" 2>/dev/null | grep '^FILE: ' | sort; }

mkdir src
for i in $(seq 1 24); do
  printf '#define M%d(x) ((x) + %d)\nstruct s%d { int a, b; };\nstatic int h%d(int v) { return M%d(v); }\nint f%d(struct s%d *p) { return h%d(p->a) + p->b; }\n' \
    "$i" "$i" "$i" "$i" "$i" "$i" "$i" "$i" >"src/f$i.c"
done

# ---- Killed at every write of an analysis that compacts the file.
run 0 -create base -add src/*.c
run 0 base -quiet
run 0 base -delete src/f1*.c src/f3.c src/f5.c src/f7.c -quiet
"$kenc" base -list_files >expected_list.txt
sed 's/^/FILE: /' expected_list.txt | sort >expected_records.txt
[ "$(wc -l <expected_records.txt)" = 10 ] || fail "expected 10 project files, got $(wc -l <expected_records.txt)"
points=0
for at in $(seq 1 1000); do
  cp base.kdc t.kdc
  KW_KDB_WRITE_FAULT=kill:$at "$kenc" t -quiet >/dev/null 2>&1
  status=$?
  [ "$status" = 137 ] || break
  points=$((points + 1))
  "$kenc" t -list_files >list.txt 2>&1 || fail "killed at write $at: the listing fails: $(head -2 list.txt)"
  cmp -s list.txt expected_list.txt || fail "killed at write $at: the project files differ"
  missing=$(records t.kdc | comm -13 - expected_records.txt)
  [ -z "$missing" ] || fail "killed at write $at: records lost: $missing"
done
[ "$status" = 0 ] || fail "the uninterrupted analysis exited $status"
[ "$points" -ge 20 ] || fail "only $points kill points"
echo "killed at $points points"

# ---- Damaged copies: a clear error, not a byte changed, nothing deleted.
# A fresh analysis: the settings block is saved last, after the records.
run 0 -create good -add src/f2*.c src/f4.c -quiet
run 0 good -quiet
# damage MODE NAME: NAME.kdc is good.kdc with one kind of damage.
damage() {
  python3 - "$1" good.kdc "$2.kdc" <<'EOF'
import random, sys
mode, src, dst = sys.argv[1:]
b = bytearray(open(src, 'rb').read())
blocks, pos = [], 32  # (offset, payload size, kind) of the version-2 chain
while pos < len(b):
    size = int.from_bytes(b[pos + 1:pos + 5], 'big')
    blocks.append((pos, size, b[pos + 5] if b[pos] else 0))
    pos += 6 + size
if mode == 'cut':  # cut at the last block boundary, losing the settings
    assert blocks[-1][2] == 2, blocks[-2:]
    b = b[:blocks[-1][0]]
elif mode == 'kind':  # the first analysis block turns into a settings block
    at = next(o for o, n, k in blocks if k == 1)
    b[at + 5] = 2
elif mode == 'bytes':  # 36 random bytes inside the settings payload
    o, n, k = next(x for x in blocks if x[2] == 2)
    random.seed(86)
    start = o + 6 + n // 3
    for i in range(36):
        b[start + i] = random.randrange(256)
elif mode == 'flags':  # language flags in the header of a C database
    b[17] = 0x7f
open(dst, 'wb').write(bytes(b))
EOF
}
for mode in cut kind bytes flags; do damage "$mode" "$mode"; done
for name in cut kind bytes flags; do
  cp "$name.kdc" before.kdc
  run 1 "$name" -quiet
  has "Error: database is corrupt"
  run 1 "$name" -list_files
  has "Error: database is corrupt"
  cmp -s "$name.kdc" before.kdc || fail "$name: the damaged file was changed"
done

# ---- Read-only and moved databases list without writing.
mkdir ro
cp good.kdc ro/moved.kdc
chmod a-w ro/moved.kdc
cp ro/moved.kdc ro_before.kdc
for listing in -list_files -states -list_defines; do
  run 0 ro/moved "$listing"
done
run 0 ro/moved -list_files
has "$work/src/f20.c"
cmp -s ro/moved.kdc ro_before.kdc || fail "a listing changed the read-only file"
# The same as a user without write permission, where one is available.
if command -v runuser >/dev/null && [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  chmod a+rx "$work" "$work/ro"
  chmod a+r ro/moved.kdc
  for listing in -list_files -states -list_defines; do
    out=$(cd "$work" && runuser -u nobody -- "$kenc" ro/moved "$listing" 2>&1)
    status=$?
    [ "$status" = 0 ] || fail "as nobody: kenc ro/moved $listing exited $status: $out"
  done
  cmp -s ro/moved.kdc ro_before.kdc || fail "a listing as nobody changed the file"
fi

# ---- Sources that cannot be analysed.
cp good.kdc dir.kdc
rm src/f2.c
mkdir src/f2.c
run 1 dir -quiet
run 1 dir
has "  Error: unable to open file '$work/src/f2.c'"
rmdir src/f2.c
run 0 dir
has "  Warning: source file '$work/src/f2.c' not found"

# ---- A full disk: the cause once, the files not stored, a failing status;
# a second run with room stores the rest.
if mkdir disk && mount -t tmpfs -o size=160k tmpfs disk 2>/dev/null; then
  mounted="$work/disk"
  mkdir big
  for i in $(seq 1 60); do
    { for j in $(seq 1 30); do printf 'int g%d_%d(int a) { return a * %d + %d; }\n' "$i" "$j" "$j" "$i"; done; } >"big/g$i.c"
  done
  run 0 -create disk/full -add big/*.c
  run 1 disk/full -quiet
  [ "$(grep -c 'No space left on device' <<<"$out")" = 1 ] || { fail "the cause is not said once:"; echo "$out"; }
  has "Error: unable to write database"
  grep -q '^Error: [0-9]* files were not stored:$' <<<"$out" || fail "the files not stored are not named"
  stored=$(records disk/full.kdc | wc -l)
  [ "$stored" -gt 0 ] || fail "nothing stored on the full disk"
  mount -o remount,size=4m "$mounted" || fail "cannot grow the test file system"
  run 0 disk/full -quiet
  [ "$(records disk/full.kdc | wc -l)" -ge "$stored" ] || fail "records lost after the disk was freed"
  "$kenc" disk/full -states | grep -q '[^ ]$' && { fail "files left unanalysed:"; "$kenc" disk/full -states; }
else
  echo "skipped the full-disk case: cannot mount a tmpfs here"
fi

# ---- A second writer is told that the database is locked.
cp good.kdc lock.kdc
python3 - lock.kdc "$kenc" <<'EOF' || fail "a second writer was not told that the database is locked"
import fcntl, subprocess, sys
with open(sys.argv[1], 'rb+') as f:
    fcntl.flock(f, fcntl.LOCK_EX)
    r = subprocess.run([sys.argv[2], 'lock', '-quiet'], capture_output=True, text=True)
    sys.exit(0 if r.returncode == 1 and 'Error: database is locked by another process' in r.stdout else 1)
EOF

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
