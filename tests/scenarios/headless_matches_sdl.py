#!/usr/bin/env python3
"""Runs every driver scenario twice, with the headless screen drawing straight into its pixels and with
--plain-sdl (SDL alone), and requires every shot (and every picture the game saved) to have the same
pixels both ways.

usage: headless_matches_sdl.py CELLOMA_EXECUTABLE SOURCE_DIR WORK_DIR"""
import concurrent.futures
import importlib.util
import os
import shutil
import subprocess
import sys
from pathlib import Path


def load_png_reader(top):
    spec = importlib.util.spec_from_file_location("compare_shots", top / "tools/qa/compare-shots.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.pixels


def scripts(top):
    found = sorted((top / "tests/scenarios").glob("*.txt")) + sorted((top / "tests/host/scenarios").glob("*.script"))
    return [s for s in found if s.stem != "CMakeLists"]


def script_options(script):
    # A script may name the options it is meant for (country, language) in a "# celloma-options:" line.
    for line in script.read_text().splitlines():
        if line.startswith("# celloma-options: "):
            return line[len("# celloma-options: "):].split()
    return []


def render(exe, top, script, out, plain):
    shutil.rmtree(out, ignore_errors=True)
    args = [str(exe), "--headless", "--script", str(script), "--out", str(out), "--data", str(out / "data"),
            "--assets", str(top / "assets"), "--seed", "1", "--date", "2026-12-22"] + script_options(script)
    if plain:
        args.append("--plain-sdl")
    env = dict(os.environ)
    env.pop("CELLOMA_DIRECT_DRAW", None)
    done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=600)
    if done.returncode != 0:
        return f"{script.name} ({'SDL alone' if plain else 'direct'}): exit {done.returncode}: {done.stderr.strip()}"
    return None


def differing_pixels(read, a, b):
    (head_a, px_a), (head_b, px_b) = read(a), read(b)
    if head_a != head_b:
        return None
    width, height = head_a[0], head_a[1]
    size = len(px_a) // (width * height)
    return sum(px_a[i:i + size] != px_b[i:i + size] for i in range(0, len(px_a), size))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    exe, top, work = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    read = load_png_reader(top)
    runs = [(s, plain) for s in scripts(top) for plain in (False, True)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        errors = [e for e in pool.map(lambda r: render(exe, top, r[0], work / ("plain" if r[1] else "direct") / r[0].stem,
                                                       r[1]), runs) if e]
    failures = list(errors)
    compared = 0
    for script in scripts(top):
        direct, plain = work / "direct" / script.stem, work / "plain" / script.stem
        # The shots, and the pictures the game saves into its data folder.
        shots = sorted(str(p.relative_to(direct)) for p in direct.rglob("*.png"))
        others = sorted(str(p.relative_to(plain)) for p in plain.rglob("*.png"))
        if shots != others:
            failures.append(f"{script.name}: the shots differ in name: {shots} against {others}")
            continue
        for shot in shots:
            compared += 1
            a, b = direct / shot, plain / shot
            if a.read_bytes() == b.read_bytes():
                continue
            n = differing_pixels(read, a, b)
            if n is None:
                failures.append(f"{script.name} {shot}: the two shots differ in size")
            elif n:
                failures.append(f"{script.name} {shot}: {n} pixels differ between direct drawing and SDL alone")
    for f in failures:
        print(f)
    print(f"{compared} shots compared, {len(failures)} failures")
    if compared == 0:
        print("no shots were made")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
