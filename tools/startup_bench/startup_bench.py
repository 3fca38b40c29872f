#!/usr/bin/env python3
"""Start-up, exit and memory of the game beside a bare SDL program; builds nothing.

    tools/startup_bench/startup_bench.py [--build DIR] [--rounds N] [--no-window]

Each round runs, one after the other, the game and build/bin/bare_sdl (a window, a renderer, one
present) the same way:
  first frame  exec until the first frame is drawn (the game: the answer to {"cmd":"frames","n":1}
               with --render-always; bare_sdl: its "drawn" line)
  exit         from sending quit ({"cmd":"quit"}; bare_sdl: a line) until the process has ended
  frames 1     a whole `--headless --frames 1` run, exec to exit (bare_sdl: exec to exit)
and records each process's peak resident size (wait4's ru_maxrss), and then the peak of three runs
of 300 frames in the game scene (--entry 0). Medians are printed with the
ratio game / bare. With Xvfb on the PATH (or DISPLAY set) the same runs follow in a window, where
the game plays 120 frames before quitting so its music and art are really in use.

Everything the game writes (data folder, raster cache) goes in a temporary folder; the first
game run there fills the raster cache, and only later runs are timed, as a player's second launch.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_scripted(argv, env, first, quit_line, extra_lines=()):
    """Starts argv, waits for its first stdout line after sending `first`, then sends quit_line.

    Returns (seconds to the first line, seconds from quit to the end, peak RSS in MB)."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    if first:
        proc.stdin.write(first)
        proc.stdin.flush()
    line = proc.stdout.readline()
    drawn = time.monotonic() - start
    if not line:
        raise RuntimeError("%s ended before its first frame" % argv[0])
    for extra in extra_lines:
        proc.stdin.write(extra)
        proc.stdin.flush()
        proc.stdout.readline()
    quit_sent = time.monotonic()
    proc.stdin.write(quit_line)
    proc.stdin.flush()
    proc.stdin.close()
    _, status, usage = os.wait4(proc.pid, 0)
    ended = time.monotonic() - quit_sent
    proc.returncode = os.waitstatus_to_exitcode(status)
    proc.stdout.close()
    if proc.returncode != 0:
        raise RuntimeError("%s exited with %d" % (argv[0], proc.returncode))
    return drawn, ended, usage.ru_maxrss / 1024.0


def run_whole(argv, env):
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s exited with %d" % (argv[0], os.waitstatus_to_exitcode(status)))
    return time.monotonic() - start, usage.ru_maxrss / 1024.0


def bench(mode, game, bare, env, data, rounds):
    headless = mode == "headless"
    game_args = [game, "--data-dir", data, "--seed", "7"]
    bare_args = [bare]
    if headless:
        game_args.append("--headless")
        bare_args.append("--headless")
    frames = b'{"cmd":"frames","n":1}\n'
    # In a window the game goes on a while before quitting, so what it plays and draws is loaded.
    more = () if headless else (b'{"cmd":"frames","n":120}\n',)
    results = {k: [] for k in ("game_first", "bare_first", "game_exit", "bare_exit", "game_whole", "bare_whole",
                               "game_rss", "bare_rss")}
    scripted = game_args + ["--script", "-", "--render-always"]
    run_scripted(scripted, env, frames, b'{"cmd":"quit"}\n')  # fills the raster cache, makes the save
    for _ in range(rounds):
        first, ended, rss = run_scripted(scripted, env, frames, b'{"cmd":"quit"}\n', more)
        results["game_first"].append(first)
        results["game_exit"].append(ended)
        results["game_rss"].append(rss)
        first, ended, rss = run_scripted(bare_args + ["--wait"], env, None, b"\n")
        results["bare_first"].append(first)
        results["bare_exit"].append(ended)
        results["bare_rss"].append(rss)
        if headless:
            whole, _ = run_whole(game_args + ["--frames", "1"], env)
            results["game_whole"].append(whole)
            whole, _ = run_whole(bare_args, env)
            results["bare_whole"].append(whole)

    # The game scene (--entry 0) for 300 frames, drawing every one: the board, the pieces and the
    # in-game music are all live, so this is the run's peak.
    in_game = []
    for _ in range(3):
        _, _, rss = run_scripted(game_args + ["--entry", "0", "--script", "-", "--render-always"], env,
                                 b'{"cmd":"frames","n":1}\n', b'{"cmd":"quit"}\n', (b'{"cmd":"frames","n":300}\n',))
        in_game.append(rss)

    med = {k: statistics.median(v) if v else None for k, v in results.items()}
    ms = lambda s: "%7.1f ms" % (s * 1000)
    print("%s, %d rounds (medians)" % (mode, rounds))
    print("  first frame   game %s   bare %s   ratio %5.1f" % (ms(med["game_first"]), ms(med["bare_first"]),
                                                                med["game_first"] / med["bare_first"]))
    print("  quit to end   game %s   bare %s" % (ms(med["game_exit"]), ms(med["bare_exit"])))
    if headless:
        print("  --frames 1    game %s   bare %s   ratio %5.1f" % (ms(med["game_whole"]), ms(med["bare_whole"]),
                                                                    med["game_whole"] / med["bare_whole"]))
    print("  peak RSS      game %7.1f MB   bare %7.1f MB   (max of game runs %.1f MB)" %
          (med["game_rss"], med["bare_rss"], max(results["game_rss"])))
    print("  peak RSS in the game scene, 300 frames: %.1f MB (median of 3, max %.1f MB)" %
          (statistics.median(in_game), max(in_game)))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--game", help="the game binary (default: BUILD/bin/blockpuzzle), e.g. an older build")
    parser.add_argument("--bare", help="the bare_sdl binary (default: BUILD/bin/bare_sdl)")
    parser.add_argument("--no-window", action="store_true")
    args = parser.parse_args()
    game = args.game or os.path.join(args.build, "bin", "blockpuzzle")
    bare = args.bare or os.path.join(args.build, "bin", "bare_sdl")
    for program in (game, bare):
        if not os.access(program, os.X_OK):
            sys.exit("no %s: build the tree first" % program)

    work = tempfile.mkdtemp(prefix="startup_bench.")
    xvfb = None
    try:
        env = dict(os.environ)
        env["XDG_CACHE_HOME"] = os.path.join(work, "cache")
        env["BLOCKPUZZLE_CACHE_DIR"] = os.path.join(work, "cache", "blockpuzzle")
        env["SDL_AUDIODRIVER"] = "dummy"
        env.pop("BLOCKPUZZLE_SERVER", None)
        bench("headless", game, bare, env, os.path.join(work, "headless"), args.rounds)
        if args.no_window:
            return
        if not env.get("DISPLAY"):
            if not shutil.which("Xvfb"):
                print("window: no DISPLAY and no Xvfb; skipped")
                return
            xvfb = subprocess.Popen(["Xvfb", ":95", "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            env["DISPLAY"] = ":95"
            for _ in range(50):
                if os.path.exists("/tmp/.X11-unix/X95"):
                    break
                time.sleep(0.1)
        env["SDL_VIDEODRIVER"] = "x11"
        bench("window", game, bare, env, os.path.join(work, "window"), args.rounds)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
