#!/usr/bin/env python3
"""Writes the documents of the hostile-input faults known to the team (JSON nested far past any
real document, harness members of the wrong type) as seeds, one folder per fuzz target:
  fuzz/hostile_seeds.py OUT_DIR
They are made at run time rather than kept in the tree: each is a few hundred kilobytes. The saved
games with scores at the top of their range are here too, beside the other hostile records."""
import json, os, sys

DEPTH = 100_000
out = sys.argv[1]
deep_array = "[" * DEPTH + "]" * DEPTH
deep_object = '{"a":' * DEPTH + "1" + "}" * DEPTH


def put(target, name, text):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    with open(os.path.join(out, target, name), "w", encoding="utf-8") as f:
        f.write(text)


put("fuzz_server_answer", "deep-text", '{"ec":0,"data":' + deep_array + "}")
put("fuzz_server_answer", "deep-body", deep_array)
put("fuzz_server_answer", "deep-adid", '{"ec":0,"adid":' + deep_array + "}")
put("fuzz_server_answer", "deep-tiers", '{"ec":0,"withdrawConfig":' + deep_object + "}")
put("fuzz_records", "deep-profile", "0" + deep_object)
put("fuzz_records", "deep-save", '1{"squareData":' + deep_array + "}")
put("fuzz_config", "deep-asset", '{"groups":' + deep_array + "}")
put("fuzz_game_server", "deep-request", '{"action":"login","playerid":' + deep_array + "}")
put("fuzz_game_server", "deep-info", json.dumps({"action": "updateplayerdata", "playerid": 1, "type": "add",
                                                 "info": '{"totalcash":' + deep_array + "}"}))
put("fuzz_harness_line", "deep-line", '{"cmd":"state","x":' + deep_array + "}")
for i, line in enumerate([
        {"cmd": "key", "name": 1},
        {"cmd": "press", "x": 1, "y": 1, "space": 3},
        {"cmd": "drop", "slot": "0", "row": 0, "col": 0},
        {"cmd": "drop", "slot": 0, "row": [0], "col": {}},
        {"cmd": "tap", "text": 5}]):
    put("fuzz_harness_line", f"wrong-type-{i}", json.dumps(line))

# A saved game one block short of a full top row, scored at the top of the range, and a profile whose
# total is there too: the next drop must not overflow either.
near_top = 2**31 - 8
saved = {"squareData": [{"id": i, "colorType": 1} for i in range(8)], "blockData": [{"id": 1, "colorType": 2}],
         "curScore": near_top, "vaildColors": [0, 1, 2]}
profile = {"bestScore": near_top, "totalScore": near_top, "courseFlags": [1, 1]}
put("fuzz_saved_game", "score-near-top", json.dumps(saved, separators=(",", ":")) + "\n" +
    json.dumps(profile, separators=(",", ":")))
put("fuzz_saved_game", "saved-score-near-top", json.dumps(saved, separators=(",", ":")) + "\n")
# The count of games started, at the top of its range: a new game counts one more.
put("fuzz_saved_game", "game-count-at-top", "\n" + json.dumps({"gameCount": 2**31 - 1, "courseFlags": [1, 1]}))
put("fuzz_saved_game", "deep-save", '{"squareData":' + deep_array + "}\n")
