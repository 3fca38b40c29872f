"""A greedy player of the headless game, through the harness: the first offered piece that fits, at its fit
test's target. Shared by drop_rate (which replays the drops it writes down) and the training run of the
profile-guided build (tools/pgo/train)."""
import json
import os
import subprocess


def game_command(binary, seed, data_dir, script, extra=()):
    return [binary, "--headless", "--scene", "Game", "--script", script, "--seed", str(seed), "--data-dir",
            data_dir, *extra]


def env(**more):
    return dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", **more)


def record(binary, seed, wanted, data_dir, extra=(), environment=None):
    """The drops of one greedy game, as harness lines."""
    proc = subprocess.Popen(game_command(binary, seed, data_dir, "-", extra), stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment or env(), text=True,
                            bufsize=1)

    def send(command):
        proc.stdin.write(json.dumps(command) + "\n")
        proc.stdin.flush()
        return json.loads(proc.stdout.readline())

    drops = []
    send({"cmd": "frames", "n": 2})
    while len(drops) < wanted:
        state = send({"cmd": "state"})
        if state.get("process") != "Gameing":
            break
        move = None
        for piece in state.get("offer", []):
            targets = piece.get("targets") or []
            if targets:
                move = {"cmd": "drop", "slot": piece["slot"], "row": min(t // 9 for t in targets),
                        "col": min(t % 9 for t in targets)}
                break
        if move is None or not send(move).get("placed"):
            break
        drops.append(move)
    send({"cmd": "quit"})
    proc.wait()
    return drops
