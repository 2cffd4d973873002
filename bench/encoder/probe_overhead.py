#!/usr/bin/env python3
"""Probe time of vencore.dll against ffprobe alone on the same generated 10-second 640x480
clip. Target: median ratio <= 1.5.

Usage: probe_overhead.py [path/to/vencore.dll]   (default: build/vencore.dll)
The last line printed is the median ratio."""

from bench_common import adapter_path, make_clip, paired_median_ratio, temporary_directory

PAIRS = 25

with temporary_directory() as directory:
    clip = make_clip(directory)
    ratio = paired_median_ratio([adapter_path(), "-i", clip], ["ffprobe", "-hide_banner", clip], PAIRS)
    print(f"probe median ratio adapter/ffprobe: {ratio:.3f}")
