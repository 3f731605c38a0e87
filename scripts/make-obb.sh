#!/bin/sh
# Writes to standard output the obb that stores the WAD file under the given name, byte for byte
# as Kuzo reads it: five 32-bit little-endian fields around the name, then the WAD.
#   scripts/make-obb.sh STORED_NAME WAD_FILE > OBB_FILE
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 STORED_NAME WAD_FILE > OBB_FILE" >&2
    exit 2
fi
name=$1
wad=$2

# One unsigned 32-bit number, least significant byte first.
le32() {
    printf '%b' "$(printf '\\0%03o\\0%03o\\0%03o\\0%03o' $(($1 & 255)) $(($1 >> 8 & 255)) \
        $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}

length=$(printf '%s' "$name" | wc -c)
size=$(wc -c <"$wad")
le32 1
le32 1
le32 "$length"
printf '%s' "$name"
le32 $((length + 24))
le32 "$size"
le32 4294967295
cat "$wad"
