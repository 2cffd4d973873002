"""Shared helpers of the encoder benchmarks: the program under test, a generated clip and
paired timing with the median ratio."""

import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def adapter_path():
    """vencore.dll from the first argument, or from build/ beside this repository's root."""
    if len(sys.argv) > 1:
        return os.path.abspath(sys.argv[1])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    return os.path.join(root, "build", "vencore.dll")


def make_clip(directory, seconds=10, size="640x480"):
    """A test pattern with a tone, MPEG-4 video and MP3 audio in AVI, as the program meets them."""
    clip = os.path.join(directory, "bench clip.avi")
    subprocess.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
         "-f", "lavfi", "-i", f"testsrc=size={size}:rate=25:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:duration={seconds}",
         "-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame", "-shortest", clip],
        check=True)
    return clip


def timed(command):
    """Wall-clock and CPU seconds (user + system, the command and all its children)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def paired_median_ratio(adapter_command, direct_command, pairs):
    """Runs both commands `pairs` times, alternating which goes first, and returns the
    median of adapter time / direct time (wall clock) over the pairs; a warm-up pair is
    not counted. The CPU-time ratio is printed too: on a busy machine it is the steadier
    measure of what the adapter adds."""
    timed(adapter_command)
    timed(direct_command)
    wall_ratios, cpu_ratios = [], []
    for index in range(pairs):
        if index % 2 == 0:
            adapter = timed(adapter_command)
            direct = timed(direct_command)
        else:
            direct = timed(direct_command)
            adapter = timed(adapter_command)
        wall_ratios.append(adapter[0] / direct[0])
        cpu_ratios.append(adapter[1] / direct[1] if direct[1] > 0 else float("nan"))
        print(f"pair {index + 1}: adapter {adapter[0]:.3f} s ({adapter[1]:.3f} s CPU), "
              f"direct {direct[0]:.3f} s ({direct[1]:.3f} s CPU), ratio {wall_ratios[-1]:.3f}")
    print(f"median CPU-time ratio: {statistics.median(cpu_ratios):.3f}")
    return statistics.median(wall_ratios)


def temporary_directory():
    return tempfile.TemporaryDirectory(prefix="vencore-bench-")
