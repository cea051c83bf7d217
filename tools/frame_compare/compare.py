#!/usr/bin/env python3
"""Runs the game and a peer program side by side, interleaved, and reports frame figures and ratios.

Both run windowed under the same display (start this under xvfb-run) with a frame counter preloaded
(libdominoes_frame_counter.so, built beside the game): every buffer swap is timestamped, and after
--frames swaps the counter writes its figures and ends the process. Vsync is off for both
(vblank_mode=0). Per run it reports frames, the median and 95th percentile frame time and the CPU time
per frame over the frames after --warmup, the peak resident set and the time from launch to the first
presented frame; over --runs repetitions (ours, peer, ours, peer, ...) it prints min, median and max
of each and the ratios ours/peer of the medians.

The default peer is Debian's neverball on one of its levels, installed with apt-get when missing; it
is a measured reference only, never part of the game.
  xvfb-run -a -s "-screen 0 1280x1280x24" tools/frame_compare/compare.py build/rel/dominoes \
      --counter build/rel/tools/frame_compare/libdominoes_frame_counter.so [--threads 2]
"""
import argparse
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DEFAULT_PEER = "/usr/games/neverball --level map-medium/drops.sol"


def install_peer(command):
    exe = shlex.split(command)[0]
    if os.path.exists(exe) or shutil.which(exe):
        return
    if not exe.endswith("neverball"):
        sys.exit(f"peer '{exe}' not found")
    print("installing the peer: apt-get install neverball", file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "install", "-y", "neverball"], check=True, env=env, stdout=subprocess.DEVNULL)


def peer_home(work, width, height):
    """A home of its own for the peer, so that its window size and vsync come from a fresh config."""
    home = os.path.join(work, "peer-home")
    config = os.path.join(home, ".neverball")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "neverballrc"), "w") as rc:
        rc.write(f"fullscreen 0\nwidth {width}\nheight {height}\nvsync 0\nmultisample 0\naudio_buff 2048\n")
    return home


def launch_script(frame, pull=130):
    return [{"frame": frame, "pointer": "down", "x": 270, "y": 300},
            {"frame": frame + 2, "pointer": "move", "x": 270, "y": 300 - pull},
            {"frame": frame + 10, "pointer": "up"}]


def run_once(command, env, out, timeout):
    if os.path.exists(out):
        os.remove(out)
    env = dict(env, FRAME_COUNTER_OUT=out, FRAME_COUNTER_LAUNCH_NS=str(time.time_ns()))
    child = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout)
    if not os.path.exists(out):
        sys.exit(f"{command[0]} wrote no frame figures (exit {child.returncode})\n"
                 f"{child.stderr.decode(errors='replace')[-2000:]}")
    with open(out) as f:
        return json.loads(f.readline())


def figures(record, warmup):
    wall, cpu = record["wall"], record["cpu"]
    if len(wall) <= warmup + 2:
        sys.exit(f"only {len(wall)} frames: fewer than the warm-up")
    w, c = wall[warmup:], cpu[warmup:]
    steps = sorted((b - a) * 1000.0 for a, b in zip(w, w[1:]))
    p95 = steps[min(len(steps) - 1, int(round(0.95 * (len(steps) - 1))))]
    return {"frames": record["frames"], "median_ms": statistics.median(steps), "p95_ms": p95,
            "cpu_ms_per_frame": (c[-1] - c[0]) * 1000.0 / (len(c) - 1),
            "peak_mib": record["peak_kib"] / 1024.0, "first_frame_s": record["first_swap_s"]}


def spread(values):
    return f"{min(values):9.3f} {statistics.median(values):9.3f} {max(values):9.3f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe", help="the dominoes executable")
    parser.add_argument("--counter", required=True, help="libdominoes_frame_counter.so")
    parser.add_argument("--peer", default=DEFAULT_PEER, help=f"peer command line (default: {DEFAULT_PEER})")
    parser.add_argument("--level", type=int, default=12, help="our saved level to play (default 12)")
    parser.add_argument("--frames", type=int, default=400, help="frames per run (default 400)")
    parser.add_argument("--warmup", type=int, default=60, help="frames left out of the figures (default 60)")
    parser.add_argument("--runs", type=int, default=3, help="repetitions of each (default 3)")
    parser.add_argument("--size", default="540x960", help="window size of both (default 540x960)")
    parser.add_argument("--threads", type=int, help="LP_NUM_THREADS for the software renderer of both")
    parser.add_argument("--idle", action="store_true", help="ours without scripted launches")
    parser.add_argument("--json", help="also write every run's figures here")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run this under xvfb-run")
    install_peer(args.peer)
    width, height = (int(v) for v in args.size.split("x"))

    with tempfile.TemporaryDirectory() as work:
        base = dict(os.environ, LD_PRELOAD=os.path.abspath(args.counter), vblank_mode="0",
                    SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        if args.threads:
            base["LP_NUM_THREADS"] = str(args.threads)
        ours_env = dict(base, FRAME_COUNTER_FRAMES=str(args.frames))
        peer_env = dict(base, FRAME_COUNTER_FRAMES=str(args.frames), HOME=peer_home(work, width, height))
        script = os.path.join(work, "script.json")
        with open(script, "w") as f:
            # A launch every ~4 s keeps tiles toppling through the measured frames.
            json.dump([] if args.idle else [e for k in range(0, args.frames, 240) for e in launch_script(30 + k)], f)
        ours = [args.exe, "--scene", "Ingame", "--screen", args.size, "--seed", "1", "--ads", "never",
                "--frames", str(args.frames + 10), "--data-dir", os.path.join(work, "data"),
                "--set-pref", f"TARQUEL_SAVED_LEVEL={args.level}", "--script", script]
        peer = shlex.split(args.peer)
        results = {"ours": [], "peer": []}
        for i in range(args.runs):
            for name, command, env in (("ours", ours, ours_env), ("peer", peer, peer_env)):
                record = run_once(command, env, os.path.join(work, f"{name}.json"), timeout=600)
                f = figures(record, args.warmup)
                results[name].append(f)
                print(f"run {i + 1} {name}: " + ", ".join(f"{k} {v:.3f}" for k, v in f.items()), file=sys.stderr)

    keys = ["median_ms", "p95_ms", "cpu_ms_per_frame", "peak_mib", "first_frame_s"]
    print(f"{args.runs} runs of {args.frames} frames at {args.size}"
          f"{', LP_NUM_THREADS=' + str(args.threads) if args.threads else ''}; peer: {args.peer}")
    print(f"{'figure':18} {'who':5} {'min':>9} {'median':>9} {'max':>9}")
    for k in keys:
        for name in ("ours", "peer"):
            print(f"{k:18} {name:5} {spread([r[k] for r in results[name]])}")
    print("ratios ours/peer of the medians:")
    for k in keys:
        o = statistics.median(r[k] for r in results["ours"])
        p = statistics.median(r[k] for r in results["peer"])
        print(f"  {k:18} {o / p if p else float('nan'):.3f}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
