#!/usr/bin/env bash
# Makes the fuzz targets' seed inputs (fuzz/corpus/<target>/) again from the
# game's own files and tools, with a normal build in BUILD_DIR (build):
#   level_reader, stage   the levels as the level tool compiled them
#   level_source          the level sources
#   payloads              every item payload of the level sources (after
#                         the byte that picks the item's record)
#   save_file             a save and a preferences file the game wrote in a
#   preferences           headless run (the save also deciphered, for the
#                         target's two other input forms)
#   localization, settings  the game's assets
#   web_response          the game's remote variables as a server sends them,
#                         plain and gzipped
# Each seed's first byte picks the form, for the targets that have forms.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
./scripts/build.sh --target ombrel levelc ombrel_data >/dev/null

# Only the seeds named here are written; other files there (inputs that
# once failed, kept as regression seeds) stay.
out=fuzz/corpus
for t in level_reader stage level_source payloads save_file preferences localization settings web_response; do
  mkdir -p "$out/$t"
done

for f in "$BUILD_DIR"/data/Levels/main/level_*.txt; do
  cp "$f" "$out/level_reader/"
  cp "$f" "$out/stage/"
done
cp levels/main/*.json "$out/level_source/"
python3 - "$out/payloads" levels/main/*.json <<'EOF'
import json, sys, hashlib, pathlib
out = pathlib.Path(sys.argv[1])
# The target's first byte picks the record; "every kind of field" (5) gets
# each payload too.
records = {"Grass": 0, "Ground": 1, "WallHorizontal": 2, "WallVertical": 3, "Waypoints": 4}
seen = set()
for source in sys.argv[2:]:
    for item in json.load(open(source))["items"]:
        if "payload" not in item:
            continue
        text = json.dumps(item["payload"], separators=(",", ":"))
        if text in seen:
            continue
        seen.add(text)
        digest = hashlib.sha1(text.encode()).hexdigest()[:8]
        for record in (records.get(item["template"]), 5):
            if record is not None:
                name = item["template"] + "-" + digest + "-" + str(record)
                (out / name).write_bytes(bytes([record]) + text.encode())
EOF

cp data/files/Localization/texts.json "$out/localization/"
cp data/files/Config/settings.json "$out/settings/"

# The remote variables the services layer asks for, as a server answers.
web='{"interstitialRepeat":"2","interstitialDelay":"30","interstitialRewardedDelay":"45","ads":{"on":true}}'
printf '\0%s' "$web" >"$out/web_response/plain"
printf '\1%s' "$web" >"$out/web_response/to-gzip"
{ printf '\0'; printf '%s' "$web" | gzip -c -n; } >"$out/web_response/gzipped"

# A headless run of the game writes the save and the plain preferences.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy "$BUILD_DIR"/ombrel --headless --frames 300 >/dev/null 2>&1
save=$(find "$home" -name save.dat | head -1)
prefs=$(find "$home" -name prefs.json | head -1)
[ -n "$save" ] && [ -n "$prefs" ] || { echo "fuzz-seeds: the game wrote no save" >&2; exit 1; }
# The run's own folder in it becomes an ordinary player's.
sed "s|$home|/home/player/.local/share|g" "$prefs" >"$out/preferences/prefs.json"
hexkey() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]].encode().hex())' \
    data/files/Config/app.json "$1"
}
fileKey=$(hexkey securePrefsSerializeKey)
valueKey=$(hexkey securePrefsKey)
cipher=aes-$((${#fileKey} * 4))-ecb
{ printf '\0'; cat "$save"; } >"$out/save_file/save"
plain=$(openssl enc -d -"$cipher" -K "$fileKey" -in "$save")
{ printf '\1'; printf '%s\n' "$plain"; } >"$out/save_file/save-text"
{
  printf '\2'
  first=1
  while IFS= read -r line; do
    [ $first = 1 ] || printf '\n'
    first=0
    printf '%s' "$line" | base64 -d | openssl enc -d -"aes-$((${#valueKey} * 4))-ecb" -K "$valueKey"
  done <<<"$plain"
} >"$out/save_file/save-entries"

find "$out" -type f | sort | xargs wc -c | tail -1
