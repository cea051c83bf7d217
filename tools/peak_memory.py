#!/usr/bin/env python3
"""Peak resident memory of the game playing a level in a window.

Runs `dominoes` windowed (start it under a display, e.g. `xvfb-run -a -s "-screen 0 1280x1280x24"
tools/peak_memory.py build/x/dominoes`), straight into "Ingame" at the given saved level, with two
scripted launches straight up the field, for a number of frames; then prints the process's peak
resident set (VmHWM, last read from /proc just before it exits, and ru_maxrss from wait4).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time


def launch(frame, pull=130):
    return [{"frame": frame, "pointer": "down", "x": 270, "y": 300},
            {"frame": frame + 2, "pointer": "move", "x": 270, "y": 300 - pull},
            {"frame": frame + 10, "pointer": "up"}]


def vm_hwm_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe", help="path of the dominoes executable")
    parser.add_argument("--level", type=int, default=12, help="saved level to play (default 12, the most tiles)")
    parser.add_argument("--frames", type=int, default=600, help="frames to run (default 600, 10 s at 60 fps)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run this under xvfb-run or a desktop session")

    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script.json")
        with open(script, "w") as out:
            json.dump(launch(30) + launch(330), out)
        command = [args.exe, "--scene", "Ingame", "--frames", str(args.frames), "--seed", "1",
                   "--data-dir", os.path.join(work, "data"), "--ads", "never",
                   "--set-pref", f"TARQUEL_SAVED_LEVEL={args.level}", "--script", script]
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        started = time.monotonic()
        child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        peak = None
        while child.poll() is None:
            peak = vm_hwm_kib(child.pid) or peak
            time.sleep(0.05)
        # poll() has reaped the child already, so its own usage comes from the children's total.
        import resource
        maxrss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        err = child.stderr.read().decode(errors="replace")
        if child.returncode != 0:
            sys.exit(f"dominoes exited with {child.returncode}\n{err}")
        print(f"level {args.level}, {args.frames} frames windowed in {time.monotonic() - started:.1f} s")
        print(f"peak resident (VmHWM, last read): {peak} KiB" if peak else "VmHWM: not read")
        print(f"peak resident (ru_maxrss):        {maxrss} KiB")


if __name__ == "__main__":
    main()
